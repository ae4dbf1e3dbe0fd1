#pragma once

#include <cstdint>

#include "platform/graphics/geometry.h"

namespace gfx {

// Takes the centres of a bitmap's pixels through a matrix in fixed point. Being exact, it gives a
// pixel the same position whichever pixel a run started from.
class PixelMapping {
 public:
  static constexpr int kShift = 16;
  static constexpr int64_t kOne = int64_t{1} << kShift;
  using Position = BasicPoint<int64_t>;

  explicit PixelMapping(const Matrix& matrix)
      : first_(ToFixed(matrix.Map({0.5f, 0.5f}))),
        right_(ToFixed({matrix.xx, matrix.yx})),
        down_(ToFixed({matrix.xy, matrix.yy})) {}

  Position At(int x, int y) const {
    return {first_.x + x * right_.x + y * down_.x, first_.y + x * right_.y + y * down_.y};
  }
  // What one pixel to the right, or down, adds to a position.
  Position right() const { return right_; }
  Position down() const { return down_; }

 private:
  static int64_t ToFixed(float value) {
    const int whole = Floor(value);
    return whole * kOne + Round((value - static_cast<float>(whole)) * kOne);
  }
  static Position ToFixed(Point point) { return {ToFixed(point.x), ToFixed(point.y)}; }

  Position first_;
  Position right_;
  Position down_;
};

}  // namespace gfx
