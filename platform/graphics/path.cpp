/*
 * Records shapes as a flat list of steps. MoveTo, LineTo, CubicTo and Close do the appending, and
 * the last step alone tells whether a contour is open, so every contour starts with a Move step.
 */
#include "platform/graphics/path.h"

#include <algorithm>

namespace gfx {

Path Path::Polyline(std::span<const Point> points) {
  Path path;
  for (const Point& point : points) path.LineTo(point);
  return path;
}

Path Path::Rectangle(const Rect& rect) {
  const auto [left, top, right, bottom] = rect;
  const Point corners[] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
  Path path = Polyline(corners);
  path.Close();
  return path;
}

Path Path::RoundRectangle(const Rect& rect, float radius) {
  // A radius of 10 on a 30 by 12 rectangle becomes 6; an empty rectangle brings it to 0 or less
  // and takes the plain route.
  radius = std::min({radius, rect.width() / 2, rect.height() / 2});
  if (radius <= 0) return Rectangle(rect);

  // How far from the corner the control points of a quarter circle lie, in radii.
  constexpr float kControlInset = 0.44771525f;
  const float control = radius * kControlInset;
  const auto [left, top, right, bottom] = rect;
  Path path;
  // The outline starts at the right end of the top edge and runs clockwise, so Close supplies the
  // top edge itself.
  path.MoveTo({right - radius, top});
  path.CubicTo({right - control, top}, {right, top + control}, {right, top + radius});
  path.LineTo({right, bottom - radius});
  path.CubicTo({right, bottom - control}, {right - control, bottom}, {right - radius, bottom});
  path.LineTo({left + radius, bottom});
  path.CubicTo({left + control, bottom}, {left, bottom - control}, {left, bottom - radius});
  path.LineTo({left, top + radius});
  path.CubicTo({left, top + control}, {left + control, top}, {left + radius, top});
  path.Close();
  return path;
}

void Path::MoveTo(Point point) { steps_.push_back({Verb::Move, point}); }

void Path::LineTo(Point point) { steps_.push_back({InContour() ? Verb::Line : Verb::Move, point}); }

void Path::CubicTo(Point control1, Point control2, Point end) {
  // With no current point to start from, the first control point also serves as the start.
  if (!InContour()) MoveTo(control1);
  steps_.push_back({Verb::Control, control1});
  steps_.push_back({Verb::Control, control2});
  steps_.push_back({Verb::Line, end});
}

void Path::Close() {
  // Closing an empty path or a closed contour adds nothing.
  if (InContour()) steps_.push_back({Verb::Close, {}});
}

}  // namespace gfx
