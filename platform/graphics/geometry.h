// Points, rectangles and affine transforms. y grows downward; right and bottom edges are exclusive.
#pragma once

#include <optional>

namespace gfx {

template <typename T>
struct BasicPoint {
  T x = 0;
  T y = 0;

  friend constexpr bool operator==(const BasicPoint&, const BasicPoint&) = default;
};

template <typename T>
struct BasicRect {
  T left = 0;
  T top = 0;
  T right = 0;
  T bottom = 0;

  static constexpr BasicRect FromSize(T width, T height) { return {0, 0, width, height}; }
  static constexpr BasicRect FromXywh(T x, T y, T width, T height) {
    return {x, y, x + width, y + height};
  }

  constexpr T width() const { return right - left; }
  constexpr T height() const { return bottom - top; }
  constexpr bool empty() const { return !(left < right && top < bottom); }

  constexpr bool Contains(T x, T y) const {
    return x >= left && x < right && y >= top && y < bottom;
  }
  constexpr bool Contains(const BasicRect& other) const {
    return other.left >= left && other.top >= top && other.right <= right && other.bottom <= bottom;
  }
  constexpr bool Intersects(const BasicRect& other) const { return !Intersection(other).empty(); }

  // All zero when the two have nothing in common.
  [[nodiscard]] constexpr BasicRect Intersection(const BasicRect& other) const {
    const BasicRect common{Max(left, other.left), Max(top, other.top), Min(right, other.right),
                           Min(bottom, other.bottom)};
    return common.empty() ? BasicRect{} : common;
  }

  // The smallest rectangle around both. An empty rectangle adds nothing.
  [[nodiscard]] constexpr BasicRect Union(const BasicRect& other) const {
    if (other.empty()) return *this;
    if (empty()) return other;
    return {Min(left, other.left), Min(top, other.top), Max(right, other.right),
            Max(bottom, other.bottom)};
  }

  [[nodiscard]] constexpr BasicRect Offset(T dx, T dy) const {
    return {left + dx, top + dy, right + dx, bottom + dy};
  }
  // Negative amounts grow the rectangle.
  [[nodiscard]] constexpr BasicRect Inset(T dx, T dy) const {
    return {left + dx, top + dy, right - dx, bottom - dy};
  }

  friend constexpr bool operator==(const BasicRect&, const BasicRect&) = default;

 private:
  static constexpr T Min(T a, T b) { return b < a ? b : a; }
  static constexpr T Max(T a, T b) { return a < b ? b : a; }
};

using Point = BasicPoint<float>;
using IntPoint = BasicPoint<int>;
using Rect = BasicRect<float>;
using IntRect = BasicRect<int>;

constexpr Point ToPoint(int x, int y) { return {static_cast<float>(x), static_cast<float>(y)}; }
constexpr Rect ToRect(const IntRect& rect) {
  return {static_cast<float>(rect.left), static_cast<float>(rect.top),
          static_cast<float>(rect.right), static_cast<float>(rect.bottom)};
}

// Conversions to whole pixels. They saturate far outside any bitmap, so sums cannot overflow.
int Floor(float value);
int Ceil(float value);
int Round(float value);
IntRect Round(const Rect& rect);
// The smallest whole-pixel rectangle that holds `rect`.
IntRect RoundOut(const Rect& rect);

// Exact at multiples of 90 degrees.
float SinDegrees(float degrees);
float CosDegrees(float degrees);

// Maps (x, y) to (xx * x + xy * y + dx, yx * x + yy * y + dy).
struct Matrix {
  float xx = 1, xy = 0, dx = 0;
  float yx = 0, yy = 1, dy = 0;

  static constexpr Matrix Translation(float x, float y) { return {.dx = x, .dy = y}; }
  static constexpr Matrix Scaling(float x, float y) { return {.xx = x, .yy = y}; }
  // Clockwise on the screen.
  static Matrix Rotation(float degrees, Point pivot);

  // The transform that applies `first`, then this one.
  Matrix operator*(const Matrix& first) const;
  std::optional<Matrix> Inverse() const;

  Point Map(Point point) const;
  // The bounds of the mapped corners.
  Rect MapRect(const Rect& rect) const;

  bool IsAxisAligned() const { return xy == 0 && yx == 0; }
  bool IsTranslation() const { return IsAxisAligned() && xx == 1 && yy == 1; }
};

}  // namespace gfx
