#include "toolkit/controls/layouts/tree_layout.h"

namespace toolkit {

void CTreeLayout::Layout(CView& view) {
  int y = top_;
  int bottom = top_;
  for (CView& child : view.Children()) {
    if (!child.IsVisible()) continue;
    MoveChild(child, left_ + kIndent, y);
    bottom = y + child.GetHeight();
    y = bottom + spacing_;
  }
  extent_ = bottom == top_ ? 0 : bottom + top_;
}

}  // namespace toolkit
