#pragma once

#include <optional>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/mask.h"
#include "platform/graphics/paint.h"
#include "platform/graphics/raster/pixel_mapping.h"

namespace gfx {

// Lays a paint's colour or gradient into a bitmap, inside a clip. It works in the bitmap's pixels.
class Brush {
 public:
  // `drawn` grows to hold what is painted; `matrix` places the gradient.
  Brush(Bitmap& target, IntRect& drawn, const Clip& clip, const Paint& paint, const Matrix& matrix);

  void FillRect(const IntRect& rect, uint8_t coverage = kOpaque);
  void FillMask(const Mask& mask, IntPoint offset = {});

 private:
  bool IsPlain() const { return !to_gradient_ && !clip_.mask; }
  void PaintPixel(int x, int y, uint8_t coverage);
  Pixel GradientAt(int x, int y) const;

  Bitmap& target_;
  IntRect& drawn_;
  Clip clip_;
  Pixel pixel_;
  Pixel outer_pixel_ = 0;
  // To the plane in which the gradient is a circle of radius kFullWeight around the origin.
  std::optional<PixelMapping> to_gradient_;
};

}  // namespace gfx
