#pragma once

#include "toolkit/controls/containers/page_container.h"

namespace toolkit {

// The outer frame of the advanced mode, around a tab strip and the pages. Left and Right go to the
// tab strip, and FocusedItem reports which control of a page has the focus.
class CVelkSetupPageContainer final : public CPageContainer {
 public:
  static constexpr ClassId kClassId{"CVelkSetupPageContainer"};

  explicit CVelkSetupPageContainer(CView& parent);

  bool KeyPress(KeyAction /*action*/) override { return false; }
  void Notify(NotifyCode code) override;

 private:
  void SendToTabStrip(KeyAction action);
  void ReportFocusedItem();
};

}  // namespace toolkit
