// What the decoders have in common.
#pragma once

#include "platform/graphics/bitmap.h"

namespace gfx {

enum class Pixels : bool { Cleared, Uncleared };

// A bitmap of the size that a file claims; Unsupported when no bitmap can have it. A decoder that
// writes every pixel needs them uncleared.
inline Result<Bitmap> CreatePicture(uint32_t width, uint32_t height,
                                    Pixels pixels = Pixels::Cleared) {
  if (uint64_t{width} * height >= Bitmap::kPixelLimit) return Status::Unsupported;
  if (width == 0 || height == 0) return Bitmap{};
  const int columns = static_cast<int>(width);
  const int rows = static_cast<int>(height);
  return pixels == Pixels::Cleared ? Bitmap::Create(columns, rows)
                                   : Bitmap::CreateUncleared(columns, rows);
}

}  // namespace gfx
