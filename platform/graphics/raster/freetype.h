// FreeType, which shapes glyphs and also fills and strokes every other outline.
#pragma once

#include <freetype/freetype.h>
#include <freetype/ftoutln.h>
#include <freetype/ftsizes.h>
#include <freetype/ftstroke.h>

namespace gfx {

// FreeType measures in 1/64 pixel.
inline constexpr int kSubpixels = 64;

// Made on first use. Null if memory ran out, which every FreeType call reports as an error.
inline FT_Library FreeTypeLibrary() {
  static FT_Library library = nullptr;
  if (!library) FT_Init_FreeType(&library);
  return library;
}

}  // namespace gfx
