#pragma once

#include "toolkit/controls/layouts/drag_layout.h"

namespace toolkit {

// Rows from left to right that wrap at the view's width. Children swap places within their row.
class CFlowLayout final : public CDragLayout {
 public:
  void SetLeft(int left) { margin_.x = left; }
  void SetTop(int top) { margin_.y = top; }
  void SetHSpacing(int spacing) { spacing_.x = spacing; }
  void SetVSpacing(int spacing) { spacing_.y = spacing; }

 private:
  void Arrange(const CView& view, std::span<CView* const> children) override;
  Orientation GetDragAxis() const override { return Orientation::Horizontal; }
  gfx::IntPoint Confine(const CView& view, const CView& child, gfx::IntPoint home) const override;

  gfx::IntPoint margin_;
  gfx::IntPoint spacing_;
};

}  // namespace toolkit
