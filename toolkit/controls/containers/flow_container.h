#pragma once

#include "toolkit/controls/control_base.h"

namespace toolkit {

class CFlowLayout;

// Wraps its children into rows. The user rearranges them by dragging, and the focus order follows.
class CFlowContainer final : public CControlBase {
 public:
  explicit CFlowContainer(CView& parent);

  void ApplyAttributes(AttributeList attributes) override;
  CView* GetContentView() override { return &content_view_; }

  bool KeyPress(KeyAction action) override;
  void PointerUp(const PointerEvent& event) override;
  void WidthChanged() override;
  void HeightChanged() override;
  void Notify(NotifyCode code) override;

 private:
  CView& content_view_;
  CFlowLayout& layout_;
};

}  // namespace toolkit
