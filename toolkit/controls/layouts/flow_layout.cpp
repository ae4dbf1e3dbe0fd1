#include "toolkit/controls/layouts/flow_layout.h"

#include <algorithm>

namespace toolkit {

void CFlowLayout::Arrange(const CView& view, std::span<CView* const> children) {
  gfx::IntPoint next = margin_;
  int row_height = 0;
  for (CView* child : children) {
    if (next.x + child->GetWidth() + spacing_.x > view.GetWidth()) {
      next = {margin_.x, next.y + row_height + spacing_.y};
      row_height = 0;
    }
    Place(*child, next);
    row_height = std::max(row_height, child->GetHeight());
    next.x += child->GetWidth() + spacing_.x;
  }
}

gfx::IntPoint CFlowLayout::Confine(const CView& view, const CView& child, gfx::IntPoint) const {
  return {KeepWithin(child.GetX(), child.GetWidth(), view.GetWidth(), margin_.x),
          KeepWithin(child.GetY(), child.GetHeight(), view.GetHeight(), margin_.y)};
}

}  // namespace toolkit
