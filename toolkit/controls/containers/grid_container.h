#pragma once

#include <optional>

#include "toolkit/controls/control_base.h"
#include "toolkit/controls/layouts/grid_layout.h"

namespace toolkit {

// Packs its children into rows, and lights up while one of them has the focus or the pointer. It
// reports GridFocus as the focus enters and leaves.
class CGridContainer final : public CControlBase {
 public:
  explicit CGridContainer(CView& parent);

  CGridLayout& layout() const { return *layout_; }
  CView& highlight_view() const { return highlight_; }

  void ApplyAttributes(AttributeList attributes) override;
  CView* GetContentView() override { return &content_; }

  // Keys reach it as the notifications of its focused child.
  bool KeyPress(KeyAction) override { return false; }
  void Notify(NotifyCode code) override;
  void WidthChanged() override;
  void HeightChanged() override;

 private:
  void FollowContentHeight();
  void Navigate(NotifyCode code);
  void OnFocusEntered();
  void OnFocusLeft();
  void OnPointerEntered();
  void Highlight(gfx::Color color);
  void ClearHighlight();

  CView& highlight_;
  CView& content_;
  Ref<CGridLayout> layout_;
  std::optional<int> last_content_height_;
  bool holds_focus_ = false;
};

}  // namespace toolkit
