// Image files to bitmaps. The decoders take untrusted input: a damaged, truncated or unsupported
// file fails with Unsupported, and one too large for memory with OutOfResources.
#pragma once

#include "platform/base.h"
#include "platform/graphics/bitmap.h"

namespace gfx {

// PNG, BMP or JFIF, told apart by the signature. This is what the graphical setup loads.
Result<Bitmap> DecodeImage(Bytes file);

// Any PNG. The bitmap is marked opaque when no pixel is translucent.
Result<Bitmap> DecodePng(Bytes file);

// An uncompressed, bottom-up BMP of 1, 4, 8, 24 or 32 bits per pixel. The bitmap is opaque.
Result<Bitmap> DecodeBmp(Bytes file);

// A baseline JPEG of three components, sampled 4:4:4 or 4:2:0. The bitmap is opaque.
Result<Bitmap> DecodeJpeg(Bytes file);

// As DecodeJpeg, but the file must have a JFIF header and no restart interval.
Result<Bitmap> DecodeJfif(Bytes file);

}  // namespace gfx
