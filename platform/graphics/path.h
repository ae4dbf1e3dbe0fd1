#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/graphics/geometry.h"

namespace gfx {

// Contours of lines and curves. Filling uses the non-zero winding rule and closes every contour.
class Path {
 public:
  enum class Verb : uint8_t { Move, Line, Control, Close };
  // A cubic curve is two Control steps and the Line step that ends it.
  struct Step {
    Verb verb;
    Point point;
  };

  static Path Polyline(std::span<const Point> points);
  static Path Rectangle(const Rect& rect);
  // The radius is limited to half the shorter side.
  static Path RoundRectangle(const Rect& rect, float radius);

  void MoveTo(Point point);
  // Outside a contour it begins one.
  void LineTo(Point point);
  void CubicTo(Point control1, Point control2, Point end);
  void Close();

  std::span<const Step> steps() const { return steps_; }

 private:
  bool InContour() const { return !steps_.empty() && steps_.back().verb != Verb::Close; }

  std::vector<Step> steps_;
};

}  // namespace gfx
