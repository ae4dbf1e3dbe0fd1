#pragma once

#include "toolkit/controls/control_base.h"
#include "toolkit/controls/layouts/linear_layout.h"

namespace toolkit {

// A drawer. Its content slides in from the right when the pointer touches the top right corner,
// and out again when the pointer leaves to the left. Only while it is open can its children take
// the focus.
class CSlidingPanelContainer final : public CControlBase {
 public:
  explicit CSlidingPanelContainer(CView& parent);

  // From the start of the slide in to the start of the slide out.
  bool IsOpen() const { return open_; }

  void ApplyAttributes(AttributeList attributes) override;
  CView* GetContentView() override { return &content_; }

  void PointerEnter(const PointerEvent& event) override;
  void PointerLeave(const PointerEvent& event) override;
  bool KeyPress(KeyAction action) override;
  void Notify(NotifyCode code) override;
  void WidthChanged() override;
  void HeightChanged() override;

 private:
  void Slide(bool open);
  void AnimationProgress(uint32_t id, double eased) override;
  void AnimationFinished(uint32_t id) override;

  CView& content_;
  Ref<CLinearLayout> layout_;
  CAnimation slide_;
  // The view's x at rest, taken when it first opens.
  std::optional<int> home_x_;
  bool open_ = false;
};

}  // namespace toolkit
