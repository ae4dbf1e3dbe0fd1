// Texts in the HII system font: their widths, and their pixels.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/base.h"
#include "platform/efi/graphics.h"
#include "platform/efi/hii.h"

namespace engine {

// The text columns that the text takes; a wide glyph takes two.
size_t GetStringColumns(StringView text);
// The columns times efi::kGlyphHeight.
size_t GetStringDisplayWidth(StringView text);

// The columns of a string, or of its widest line; 0 for a missing string.
size_t GetStringWidthById(efi::HiiHandle handle, StringId id);
size_t GetWidestLineById(efi::HiiHandle handle, StringId id);

void FreeGlyphWidthCache();

// One line of text, efi::kGlyphHeight rows of `width` pixels.
struct TextImage {
  size_t width = 0;
  std::vector<efi::BltPixel> pixels;
};

Result<TextImage> RenderStringImage(StringView text, efi::BltPixel foreground,
                                    efi::BltPixel background);

}  // namespace engine
