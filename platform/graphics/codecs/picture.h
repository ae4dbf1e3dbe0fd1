// What the decoders have in common.
#pragma once

#include "platform/graphics/bitmap.h"

namespace gfx {

// A bitmap of the size that a file claims; Unsupported when no bitmap can have it.
inline Result<Bitmap> CreatePicture(uint32_t width, uint32_t height) {
  if (uint64_t{width} * height >= Bitmap::kPixelLimit) return Status::Unsupported;
  if (width == 0 || height == 0) return Bitmap{};
  return Bitmap::Create(static_cast<int>(width), static_cast<int>(height));
}

}  // namespace gfx
