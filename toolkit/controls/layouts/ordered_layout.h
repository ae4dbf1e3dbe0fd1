#pragma once

#include "toolkit/controls/layouts/drag_layout.h"

namespace toolkit {

// One row or one column, along which the children are dragged.
class COrderedLayout final : public CDragLayout {
 public:
  void SetVertical(bool vertical) { vertical_ = vertical; }
  void SetStartOffset(int offset) { start_offset_ = offset; }
  void SetSpacing(int spacing) { spacing_ = spacing; }
  // The length that the children need, with the start offset before and after them.
  int extent() const { return extent_; }

 private:
  void Arrange(const CView& view, std::span<CView* const> children) override;
  Orientation GetDragAxis() const override;
  gfx::IntPoint Confine(const CView& view, const CView& child, gfx::IntPoint home) const override;

  bool vertical_ = false;
  int start_offset_ = 0;
  int spacing_ = 0;
  int extent_ = 0;
};

}  // namespace toolkit
