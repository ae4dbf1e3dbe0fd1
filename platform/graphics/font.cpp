/*
 * Splits UTF-16 text into characters and keeps each one's glyph for one typeface at one size.
 * Lookups go through EntryFor, which loads a glyph on first use; the last blurred mask made from
 * it sits in the same entry.
 */
#include "platform/graphics/font.h"

#include "platform/graphics/typeface.h"

namespace gfx {

char32_t TakeCodePoint(StringView& text) {
  constexpr char16_t kSurrogateMask = 0xFC00;
  constexpr char16_t kHighSurrogate = 0xD800;
  constexpr char16_t kLowSurrogate = 0xDC00;
  constexpr int kSurrogateBits = 10;
  constexpr char32_t kFirstPairedCharacter = 0x10000;

  const char16_t first = text.front();
  text.remove_prefix(1);
  if ((first & kSurrogateMask) != kHighSurrogate || text.empty()) return first;
  const char16_t second = text.front();
  if ((second & kSurrogateMask) != kLowSurrogate) return first;
  text.remove_prefix(1);
  // The pair D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
  return kFirstPairedCharacter + ((first - kHighSurrogate) << kSurrogateBits) +
         (second - kLowSurrogate);
}

Font::Font(Typeface& typeface, int size)
    : typeface_(typeface), size_(size), metrics_(typeface.LoadMetrics(size)) {}

const Mask& Font::BlurredMaskFor(char32_t character, const Blur& blur) {
  Entry& entry = EntryFor(character);
  if (blur.radius <= 0) return entry.glyph.mask;
  // An entry remembers one blur, so alternating between two radii or styles recomputes the mask at
  // each change.
  if (entry.blur.radius != blur.radius || entry.blur.style != blur.style) {
    entry.blur = blur;
    entry.blurred = entry.glyph.mask.Blurred(blur);
  }
  return entry.blurred;
}

int Font::Measure(StringView text) {
  int64_t width = 0;
  while (!text.empty()) width += GlyphFor(TakeCodePoint(text)).advance;
  return static_cast<int>(width >> kFixedShift);
}

Font::Entry& Font::EntryFor(char32_t character) {
  auto& bucket = buckets_[character % kBucketCount];
  for (const auto& entry : bucket) {
    if (entry->character == character) return *entry;
  }
  // Entries are allocated singly because a growing bucket moves its pointers but not the glyphs
  // that callers hold references to.
  return *bucket.emplace_back(
      std::make_unique<Entry>(character, typeface_.LoadGlyph(character, size_), Blur{}, Mask{}));
}

Font& Paint::GetFont() const { return typeface->AtSize(text_size); }

}  // namespace gfx
