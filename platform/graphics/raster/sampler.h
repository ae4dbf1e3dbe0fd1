#pragma once

#include <span>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/raster/pixel_mapping.h"

namespace gfx {

// Reads part of a bitmap as it looks when stretched or rotated.
class Sampler {
 public:
  // `to_source` takes the target's pixels to the bitmap's; `source` lies inside the bitmap.
  Sampler(const Bitmap& bitmap, const IntRect& source, const Matrix& to_source);

  // The target's pixels from (x, y) to the right.
  void Read(int x, int y, std::span<Pixel> pixels) const;

 private:
  using Position = PixelMapping::Position;
  enum class Filter : uint8_t {
    Stretch,  // Bilinear; the edge pixels go on for ever.
    Shrink,   // The mean of all that a target pixel covers, as bilinear would skip some.
    Rotate,   // Bilinear; transparent outside, which smooths the slanted edges.
  };

  template <Pixel (Sampler::*kSample)(Position) const>
  void ReadWith(Position position, std::span<Pixel> pixels) const;
  Pixel Stretched(Position position) const;
  Pixel Shrunk(Position position) const;
  Pixel Rotated(Position position) const;

  int ClampX(int64_t x) const;
  int ClampY(int64_t y) const;

  const Bitmap& bitmap_;
  IntRect source_;
  PixelMapping mapping_;
  // The size of a target pixel in the source.
  Position footprint_;
  Filter filter_;
};

}  // namespace gfx
