// Every image that views show. Each is decoded once and stays valid from then on; what cannot be
// loaded gives the placeholder, and is tried again at the next request.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/base.h"
#include "platform/graphics/bitmap.h"

namespace toolkit {

// Null unless some volume happens to hold the placeholder's file, so every result below may be.
const gfx::Bitmap* GetPlaceholderImage();

// A name that PortFileOpen understands.
const gfx::Bitmap* LoadImageByPath(std::string_view path);

// Id 0 is the firmware file named `set`. Any other id is an image resource, and names the same
// image whichever set it comes with later.
const gfx::Bitmap* LoadImageById(const Guid& set, uint16_t id);

// Copies as many of the pixels as fit. They replace an earlier image of that key.
const gfx::Bitmap* LoadImageFromPixels(Bytes pixels, int width, int height, const Guid& key);

// The loaders behind the cache.
Result<gfx::Bitmap> DecodeImageFile(std::string_view path);
Result<gfx::Bitmap> DecodeFirmwareFileImage(const Guid& file);
Result<gfx::Bitmap> DecodeResourceImage(const Guid& set, uint16_t id);

}  // namespace toolkit
