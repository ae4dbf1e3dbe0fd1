#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/base.h"
#include "platform/graphics/mask.h"

namespace gfx {

class Typeface;

// A number with 16 fractional bits.
using Fixed = int32_t;
inline constexpr int kFixedShift = 16;
inline constexpr Fixed kFixedOne = 1 << kFixedShift;

struct Glyph {
  Fixed advance = 0;
  // How far hinting moved the left and right edges, in 1/64 pixel.
  int left_delta = 0;
  int right_delta = 0;
  // The picture, relative to the pen's place on the baseline.
  Mask mask;
};

// In pixels from the baseline, downward: the ascent is negative.
struct FontMetrics {
  float ascent = 0;
  float descent = 0;
  float leading = 0;
};

// Removes the first character from a non-empty text; a surrogate pair is one character.
char32_t TakeCodePoint(StringView& text);

// A typeface at one size: its metrics and its cache of glyphs. Made by Typeface::AtSize.
class Font {
 public:
  Font(Typeface& typeface, int size);

  int size() const { return size_; }
  const FontMetrics& metrics() const { return metrics_; }

  // Control characters are blank and take no room; any other character that the typeface lacks
  // gives its "missing" glyph. The reference holds until Typeface::PurgeGlyphs.
  const Glyph& GlyphFor(char32_t character) { return EntryFor(character).glyph; }
  // The glyph's picture through a blur. The reference holds until the next call.
  const Mask& BlurredMaskFor(char32_t character, const Blur& blur);

  // The sum of the advances, in whole pixels.
  int Measure(StringView text);

 private:
  struct Entry {
    char32_t character;
    Glyph glyph;
    Blur blur;
    Mask blurred;
  };
  static constexpr size_t kBucketCount = 128;

  Entry& EntryFor(char32_t character);

  Typeface& typeface_;
  int size_;
  FontMetrics metrics_;
  std::array<std::vector<std::unique_ptr<Entry>>, kBucketCount> buckets_;
};

}  // namespace gfx
