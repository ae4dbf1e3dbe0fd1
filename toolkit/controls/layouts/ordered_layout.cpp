#include "toolkit/controls/layouts/ordered_layout.h"

namespace toolkit {

Orientation COrderedLayout::GetDragAxis() const {
  return vertical_ ? Orientation::Vertical : Orientation::Horizontal;
}

void COrderedLayout::Arrange(const CView&, std::span<CView* const> children) {
  int position = start_offset_;
  int end = start_offset_;
  for (CView* child : children) {
    gfx::IntPoint place = GetRestingPlace(*child);
    (vertical_ ? place.y : place.x) = position;
    Place(*child, place);
    end = position + (vertical_ ? child->GetHeight() : child->GetWidth());
    position = end + spacing_;
  }
  extent_ = end == start_offset_ ? 0 : end + start_offset_;
}

gfx::IntPoint COrderedLayout::Confine(const CView&, const CView& child, gfx::IntPoint home) const {
  if (vertical_)
    return {home.x, KeepWithin(child.GetY(), child.GetHeight(), extent_, start_offset_)};
  return {KeepWithin(child.GetX(), child.GetWidth(), extent_, start_offset_), home.y};
}

}  // namespace toolkit
