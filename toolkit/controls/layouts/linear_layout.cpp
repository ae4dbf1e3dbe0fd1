#include "toolkit/controls/layouts/linear_layout.h"

namespace toolkit {

void CLinearLayout::Layout(CView& view) {
  int position = start_offset_;
  for (CView& child : view.Children()) {
    if (!child.IsVisible() || child.GetNoParentRefit()) continue;
    if (vertical_) {
      MoveChild(child, child.GetX(), position);
    } else {
      MoveChild(child, position, child.GetY());
    }
    position += (vertical_ ? child.GetHeight() : child.GetWidth()) + spacing_;
  }
  // Hiding or removing the last child moves nothing, yet leaves the view too long.
  view.FitToChildren();
}

}  // namespace toolkit
