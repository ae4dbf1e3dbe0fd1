/*
 * Converts floats to whole pixels, computes sines and cosines, and combines, inverts and applies
 * affine transforms. The float roundings all end in Floor, which saturates first, so Ceil and
 * Round share its limits.
 */
#include "platform/graphics/geometry.h"

#include <algorithm>
#include <numbers>

namespace gfx {
namespace {

// Up to 2^24 a float holds each whole number exactly, so Floor can cast to int and back without
// loss.
constexpr float kFarOutside = 1 << 24;
constexpr int kQuarterTurn = 90;

// Also turns "not a number" into a number.
float Saturate(float value) {
  // Comparing "not a number" gives false, so it comes out as -kFarOutside.
  return value > -kFarOutside ? std::min(value, kFarOutside) : -kFarOutside;
}

// The sine of `degrees` plus some quarter turns, by the Taylor series around the nearest axis.
float Sine(float degrees, int extra_quarters) {
  constexpr int kLastPower = 11;
  // For 150 degrees the nearest axis is quarter 2, leaving -30 degrees; the sign flip for quarter
  // 2 then turns -0.5 into 0.5.
  const int nearest_quarter = Round(degrees / kQuarterTurn);
  const double radians =
      (double{Saturate(degrees)} - nearest_quarter * kQuarterTurn) * (std::numbers::pi / 180);
  const int quarter = nearest_quarter + extra_quarters;
  const bool use_cosine = quarter & 1;

  double term = use_cosine ? 1 : radians;
  double sum = term;
  // Each term follows from the one before, two powers lower; odd quarters use the cosine series,
  // which starts at 1.
  for (int power = use_cosine ? 2 : 3; power <= kLastPower; power += 2) {
    term *= -radians * radians / (power * (power - 1));
    sum += term;
  }
  return static_cast<float>(quarter & 2 ? -sum : sum);
}

}  // namespace

int Floor(float value) {
  value = Saturate(value);
  const int truncated = static_cast<int>(value);
  // The cast drops the fraction toward zero, so -1.5 becomes -1 and the comparison takes off one
  // more, giving -2.
  return truncated - (value < static_cast<float>(truncated));
}

int Ceil(float value) { return -Floor(-value); }

// Halves go up, also below zero: 2.5 gives 3 and -2.5 gives -2.
int Round(float value) { return Floor(value + 0.5f); }

IntRect Round(const Rect& rect) {
  return {Round(rect.left), Round(rect.top), Round(rect.right), Round(rect.bottom)};
}

IntRect RoundOut(const Rect& rect) {
  return {Floor(rect.left), Floor(rect.top), Ceil(rect.right), Ceil(rect.bottom)};
}

float SinDegrees(float degrees) { return Sine(degrees, 0); }

float CosDegrees(float degrees) { return Sine(degrees, 1); }

Matrix Matrix::Rotation(float degrees, Point pivot) {
  const float sin = SinDegrees(degrees);
  const float cos = CosDegrees(degrees);
  const Matrix about_origin{.xx = cos, .xy = -sin, .yx = sin, .yy = cos};
  // Read from right to left: the pivot moves to the origin, the plane turns, and the pivot moves
  // back.
  return Translation(pivot.x, pivot.y) * about_origin * Translation(-pivot.x, -pivot.y);
}

Matrix Matrix::operator*(const Matrix& first) const {
  const Point moved = Map({first.dx, first.dy});
  return {.xx = xx * first.xx + xy * first.yx,
          .xy = xx * first.xy + xy * first.yy,
          .dx = moved.x,
          .yx = yx * first.xx + yy * first.yx,
          .yy = yx * first.xy + yy * first.yy,
          .dy = moved.y};
}

std::optional<Matrix> Matrix::Inverse() const {
  const float determinant = xx * yy - xy * yx;
  if (determinant == 0) return std::nullopt;
  const Matrix linear{.xx = yy / determinant,
                      .xy = -xy / determinant,
                      .yx = -yx / determinant,
                      .yy = xx / determinant};
  // The offset was added last, so it is taken off first, before the linear part is undone.
  return linear * Translation(-dx, -dy);
}

Point Matrix::Map(Point point) const {
  return {xx * point.x + xy * point.y + dx, yx * point.x + yy * point.y + dy};
}

Rect Matrix::MapRect(const Rect& rect) const {
  const Point a = Map({rect.left, rect.top});
  const Point b = Map({rect.right, rect.top});
  const Point c = Map({rect.right, rect.bottom});
  const Point d = Map({rect.left, rect.bottom});
  return {std::min({a.x, b.x, c.x, d.x}), std::min({a.y, b.y, c.y, d.y}),
          std::max({a.x, b.x, c.x, d.x}), std::max({a.y, b.y, c.y, d.y})};
}

}  // namespace gfx
