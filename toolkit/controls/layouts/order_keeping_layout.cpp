#include "toolkit/controls/layouts/order_keeping_layout.h"

#include <algorithm>

namespace toolkit {

void COrderKeepingLayout::ChildAdded(CView& view, CView& child) {
  AppendOrderItem(child);
  view.RunLayout();
}

void COrderKeepingLayout::ChildRemoved(CView& view, CView& child) {
  std::erase_if(order_, [&](const CView* entry) { return entry == &child; });
  view.RunLayout();
}

void COrderKeepingLayout::AppendOrderItem(CView& child) {
  if (std::find(order_.begin(), order_.end(), &child) == order_.end()) order_.emplace_back(&child);
}

void COrderKeepingLayout::ApplyOrder(CView& view) {
  view.ReorderChildren(OrderWithin(view));
  view.Relayout();
}

std::vector<CView*> COrderKeepingLayout::OrderWithin(const CView& view) const {
  std::vector<CView*> children;
  for (CView* entry : order_) {
    if (entry && entry->GetParent() == &view) children.push_back(entry);
  }
  return children;
}

void COrderKeepingLayout::SwapInOrder(const CView& first, const CView& second) {
  std::iter_swap(std::find(order_.begin(), order_.end(), &first),
                 std::find(order_.begin(), order_.end(), &second));
}

void COrderKeepingLayout::MoveChild(CView& child, int x, int y) {
  if (child.GetX() != x) child.SetX(x);
  if (child.GetY() != y) child.SetY(y);
}

}  // namespace toolkit
