#include "toolkit/core/motion/motion_limits.h"

#include "toolkit/core/view/view.h"

namespace toolkit {

void MotionLimits::MoveView(CView& view, int to_x, int to_y) const {
  if (axes != Axes::Vertical) view.SetX(x.Apply(to_x));
  if (axes != Axes::Horizontal) view.SetY(y.Apply(to_y));
}

void MotionLimits::ResizeView(CView& view, int width, int height) const {
  if (axes != Axes::Vertical) view.SetWidth(x.Apply(width));
  if (axes != Axes::Horizontal) view.SetHeight(y.Apply(height));
}

}  // namespace toolkit
