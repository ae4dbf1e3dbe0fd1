#pragma once

#include "toolkit/controls/containers/scrolling_container.h"

namespace toolkit {

class CLinearLayout;

// One scrolling row of controls, such as the tab strip.
class CHorizontalListContainer final : public CScrollingContainer {
 public:
  static constexpr ClassId kClassId{"CHorizontalListContainer"};

  explicit CHorizontalListContainer(CView& parent);

  void ApplyAttributes(AttributeList attributes) override;
  bool KeyPress(KeyAction action) override;
  void Notify(NotifyCode code) override;

 private:
  bool StepFocus(Direction direction);

  CLinearLayout& layout_;
  bool activate_on_focus_ = false;
  bool no_wrap_ = false;
};

}  // namespace toolkit
