/*
 * Checks the font files and the code that draws glyphs from them: that the fonts cover the
 * program's strings, that text is measured correctly at its awkward places, and that neither
 * earlier sizes nor damaged data upset a typeface. A Typeface hands out a Font for a size, which
 * measures text and yields glyphs; LoadGlyph takes the size directly.
 */
#include "platform/graphics/typeface.h"

#include <algorithm>
#include <filesystem>
#include <random>

#include "resources/built_in_font.h"
#include "tests/support/gtest.h"
#include "tests/support/paths.h"

namespace gfx {
namespace {

std::u32string AllTexts() {
  std::u32string texts;
  for (const auto& entry :
       std::filesystem::directory_iterator{test::SourcePath("resources/strings")}) {
    const ByteVector file = test::ReadFile(entry.path());
    // The path class serves as a UTF-8 decoder here, so that each element is one whole character.
    texts += std::filesystem::path{std::u8string{file.begin(), file.end()}}.u32string();
  }
  return texts;
}

TEST(Fonts, EachDrawsEveryCharacterOfEveryLanguage) {
  const std::u32string texts = AllTexts() + U"ÿŁЁя°℃";
  for (const char* name : {"fonts/regular.ttf", "fonts/bold.ttf", "fonts/light.ttf"}) {
    auto typeface = Typeface::FromOwnedMemory(test::ReadFile(test::GeneratedPath(name)));
    ASSERT_TRUE(typeface) << name;
    for (const char32_t character : texts) {
      // Spaces leave no ink and would fail the check for an empty mask.
      if (character <= U' ' || character == U'\u00A0' || character == U'\u3000') continue;
      ASSERT_TRUE((*typeface)->HasGlyph(character)) << name << " " << uint32_t{character};
      ASSERT_FALSE((*typeface)->AtSize(14).GlyphFor(character).mask.bounds().empty())
          << name << " " << uint32_t{character};
    }
  }
}

TEST(Font, AdvancesByWholePixelsAndTakesASurrogatePairAsOneCharacter) {
  auto typeface = Typeface::FromMemory(BuiltInFontFile());
  Font& font = (*typeface)->AtSize(18);
  EXPECT_EQ(font.metrics().ascent, -17);
  EXPECT_EQ(font.metrics().descent, 4);
  // Carriage return and line feed add no width.
  EXPECT_EQ(font.Measure(u"Wi\r\nW"), 2 * font.Measure(u"W") + font.Measure(u"i"));
  const int missing = font.Measure(u"\u0E01");
  EXPECT_GT(missing, 0);
  // Two code units but one character, so the width of one missing glyph. An unpaired half also
  // counts as one, and must not swallow the W after it.
  EXPECT_EQ(font.Measure(u"\U0001F600"), missing);
  EXPECT_EQ(font.Measure(String{0xD83D, u'W'}), missing + font.Measure(u"W"));
}

// Each size keeps its own hinting state, so going back and forth between sizes must give each
// glyph exactly as a face that only ever had that size draws it.
TEST(Typeface, AGlyphIsTheSameWhicheverSizesWereDrawnBefore) {
  auto shared = Typeface::FromMemory(BuiltInFontFile());
  ASSERT_TRUE(shared);
  // Going through the sizes twice returns to each after the others were drawn.
  for (const int size : {11, 20, 14, 11, 20, 14}) {
    auto alone = Typeface::FromMemory(BuiltInFontFile());
    for (const char32_t character : U"Wgя") {
      // The loop over a literal also meets its closing zero.
      if (character == 0) continue;
      const Glyph expected = (*alone)->LoadGlyph(character, size);
      const Glyph drawn = (*shared)->LoadGlyph(character, size);
      const IntRect& bounds = expected.mask.bounds();
      ASSERT_FALSE(bounds.empty()) << size;
      ASSERT_EQ(drawn.mask.bounds(), bounds) << size << " " << uint32_t{character};
      EXPECT_EQ(drawn.advance, expected.advance) << size;
      EXPECT_EQ(drawn.left_delta, expected.left_delta) << size;
      EXPECT_EQ(drawn.right_delta, expected.right_delta) << size;
      // The masks are compared as one block without gaps between rows. The bounds must already be
      // known to match, or the read could run past the smaller mask.
      const size_t count = static_cast<size_t>(bounds.width()) * bounds.height();
      EXPECT_TRUE(std::equal(expected.mask.At(bounds.left, bounds.top),
                             expected.mask.At(bounds.left, bounds.top) + count,
                             drawn.mask.At(bounds.left, bounds.top)))
          << size << " " << uint32_t{character};
    }
  }
}

TEST(Typeface, ADamagedFileIsRefusedOrDrawnWithoutReadingOutsideIt) {
  const Bytes file = BuiltInFontFile();
  EXPECT_EQ(Typeface::FromMemory({}).error(), Status::Unsupported);
  EXPECT_EQ(Typeface::FromOwnedMemory(ToVector(file.first(300))).error(), Status::Unsupported);

  std::mt19937 random{1};
  for (int round = 0; round < 100; ++round) {
    ByteVector damaged = ToVector(file);
    for (int i = 0; i < 300; ++i) damaged[random() % damaged.size()] = random();
    auto typeface = Typeface::FromOwnedMemory(std::move(damaged));
    // Either outcome will do: a refusal, or a typeface that still measures without a negative
    // width. The fixed seed repeats the same damage on each run.
    if (typeface) EXPECT_GE((*typeface)->AtSize(16).Measure(u"The quick brown fox ÀЖ"), 0);
  }
}

}  // namespace
}  // namespace gfx
