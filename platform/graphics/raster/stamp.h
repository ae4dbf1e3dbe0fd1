#pragma once

#include <array>
#include <optional>
#include <span>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/mask.h"
#include "platform/graphics/paint.h"

namespace gfx {

// Lays one bitmap into another, inside a clip. It works in the target's pixels.
class Stamp {
 public:
  // `drawn` grows to hold what is stamped.
  Stamp(Bitmap& target, IntRect& drawn, const Clip& clip, const BitmapPaint& paint);

  // The part `source` of the bitmap, pixel for pixel, moved by `offset`.
  void Place(const Bitmap& bitmap, const IntRect& source, IntPoint offset);
  // The same part through a matrix from the bitmap's pixels to the target's.
  void Project(const Bitmap& bitmap, const IntRect& source, const Matrix& matrix);

 private:
  using Weights = std::array<int, std::tuple_size_v<ColorMatrix>>;

  // Fills `area` with what `read(x, y, pixels)` supplies, a stretch of a row at a time.
  template <typename Reader>
  void Transfer(const IntRect& area, Reader read);
  Pixel Recolored(Pixel pixel) const;

  Bitmap& target_;
  IntRect& drawn_;
  Clip clip_;
  uint8_t alpha_;
  // The colour matrix in fixed point.
  std::optional<Weights> weights_;
};

}  // namespace gfx
