// Where wrapped text breaks its lines.

#include "toolkit/core/text/text_block.h"

#include "platform/graphics/typeface.h"
#include "resources/built_in_font.h"
#include "tests/support/gtest.h"

namespace {

gfx::Paint TextPaint() {
  static auto typeface = gfx::Typeface::FromMemory(BuiltInFontFile());
  return {.typeface = typeface->get(), .text_size = 16};
}

// A line that just holds the characters before the last: where does it end?
TEST(TextWrap, AClosingMarkGoesDownWithTheCharacterBeforeIt) {
  const gfx::Paint paint = TextPaint();
  const struct {
    const char* name;
    StringView text;
    size_t line;
  } cases[] = {
      {"a full stop", u"ABCD。", 3},
      {"a comma", u"ABCD、", 3},
      {"any other character", u"ABCDE", 4},
      {"a mark after one character", u"A。", 1},
  };
  for (const auto& test : cases) {
    const auto width =
        static_cast<float>(toolkit::MeasureText(test.text.substr(0, test.text.size() - 1), paint));
    EXPECT_EQ(toolkit::CountCharsToWrap(test.text, paint, width), test.line) << test.name;
  }
}

}  // namespace
