// Line breaking, colour sequences and positions in a text block, measured with the font it uses.
#include "toolkit/core/text/text_block.h"

#include "platform/graphics/canvas.h"
#include "tests/firmware/firmware.h"
#include "tests/support/gtest.h"
#include "toolkit/core/assets/gui_fonts.h"

namespace test {
namespace {

using namespace toolkit;

class TextBlockTest : public testing::Test {
 protected:
  void SetUp() override {
    paint.typeface = FindGuiTypeface(std::nullopt);
    ASSERT_NE(paint.typeface, nullptr);
    paint.text_size = 18;
  }

  float Width(StringView text) const { return static_cast<float>(MeasureText(text, paint)); }

  // A block as wide as `fits`, tall enough for any of these texts.
  TextBlock Block(StringView text, StringView fits) const {
    TextBlock block;
    block.rect = {0, 0, Width(fits), 400};
    SetTextBlockText(block, text, paint);
    return block;
  }

  fake::Firmware& firmware = fake::Firmware::Get();
  gfx::Paint paint;
};

TEST_F(TextBlockTest, LinesBreakBeforeTheWordThatPassesTheEdge) {
  const struct {
    const char* name;
    StringView text;
    StringView fits;
    size_t words;
    size_t characters;
  } cases[] = {
      {"the word that passes goes on", u"aaa bbbb", u"aaa bb", 4, 6},
      {"spaces that pass stay behind", u"aaa bbb   ccc", u"aaa bbb", 10, 7},
      {"a long word is cut", u"abcdefgh", u"abc", 3, 3},
      {"one wide character is a line", u"W", u"", 1, 1},
      {"a line feed ends the line", u"ab\ncd", u"abcdefgh", 3, 5},
      {"what fits is all", u"ab cd", u"abcdefgh", 5, 5},
      {"a closing mark takes the character before it along", u"ABCD。", u"ABCD", 3, 4},
      {"so does a comma", u"ABCD、", u"ABCD", 3, 4},
      {"a closing mark after a single character", u"A。", u"A", 1, 1},
      {"kana break anywhere, not only at the space", u"CPU ファンを調整", u"CPU ファン", 7, 7},
      {"a Latin word after kana starts a word", u"ファンVentra", u"ファンVen", 3, 6},
      {"a prolonged sound mark keeps its kana", u"ABCカー", u"ABCカ", 3, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CountCharsToWrap(c.text, paint, Width(c.fits)), c.words);
    EXPECT_EQ(CountCharsThatFit(c.text, paint, Width(c.fits)), c.characters);
  }
}

TEST_F(TextBlockTest, RecordsWhereEachLineStartsEndsAndStands) {
  TextBlock block = Block(u"aaa bbb ccc\ndd\n", u"aaa bbb");
  LayOutTextBlock(block);
  ASSERT_EQ(block.lines.size(), 4u);
  // The space at which a line broke and the line feed are not part of it; the last line feed
  // leaves an empty line below.
  const std::pair<size_t, size_t> expected[] = {{0, 7}, {8, 11}, {12, 14}, {15, 15}};
  const int height = static_cast<int>(GetTextLineHeight(block));
  for (size_t i = 0; i < block.lines.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(std::pair(block.lines[i].start, block.lines[i].end), expected[i]);
    if (i > 0) EXPECT_EQ(block.lines[i].baseline - block.lines[i - 1].baseline, height);
  }
  EXPECT_EQ(CountTextLines(block), 3);

  block.wrap_mode = WrapMode::OneLineWords;
  LayOutTextBlock(block);
  EXPECT_EQ(block.lines.size(), 1u);
  block.wrap_mode = WrapMode::AllLinesCharacters;
  LayOutTextBlock(block);
  EXPECT_TRUE(block.lines.empty());
}

TEST_F(TextBlockTest, ColourSequencesAreTakenOutAndNamedByTheirSecondField) {
  TextBlock block;
  SetTextBlockText(block, u"\x1B[1;31;40mre\x1B[31md\\x1b[1;99;0mk\x1B[0;45;1mw", paint);
  EXPECT_EQ(block.text, u"redkw");
  ASSERT_EQ(block.colors.size(), 3u);
  EXPECT_EQ(std::pair(block.colors[0].index, block.colors[0].color),
            std::pair(size_t{0}, 0xFFFF0037u));
  EXPECT_EQ(std::pair(block.colors[1].index, block.colors[1].color),
            std::pair(size_t{3}, 0xFF000000u));
  EXPECT_EQ(std::pair(block.colors[2].index, block.colors[2].color),
            std::pair(size_t{4}, 0xFFFFFFFFu));

  // One that is never closed takes the rest of the text.
  SetTextBlockText(block, u"ok\x1B[1;32", paint);
  EXPECT_EQ(block.text, u"ok");
}

TEST_F(TextBlockTest, APositionFindsTheCharacterItFalls) {
  TextBlock block = Block(u"abc def", u"abcdefghijk");
  LayOutTextBlock(block);
  ASSERT_EQ(block.lines.size(), 1u);
  const int a = MeasureText(u"a", paint);
  const int ab = MeasureText(u"ab", paint);
  EXPECT_EQ(CharIndexAtX(block, CharRounding::After, 0, a), 1u);
  EXPECT_EQ(CharIndexAtX(block, CharRounding::Before, 0, a), 1u);
  EXPECT_EQ(CharIndexAtX(block, CharRounding::After, 0, a + 1), 2u);
  EXPECT_EQ(CharIndexAtX(block, CharRounding::Before, 0, a + 1), 1u);
  EXPECT_EQ(NearestCharIndexAtX(block, 0, a + 1), 1u);
  EXPECT_EQ(NearestCharIndexAtX(block, 0, ab - 1), 2u);
  // Past the end of the text, and on a line that was never laid out.
  EXPECT_EQ(CharIndexAtX(block, CharRounding::Before, 0, 10000), 7u);
  EXPECT_EQ(CharIndexAtX(block, CharRounding::After, 3, a), 0u);
}

// The leftmost column in which the caret shows: the block drawn with it and without it differs
// there alone. -1 when it is not drawn.
int CaretColumn(TextBlock block) {
  gfx::Bitmap with = *gfx::Bitmap::Create(400, 100);
  gfx::Bitmap without = *gfx::Bitmap::Create(400, 100);
  for (gfx::Bitmap* bitmap : {&with, &without}) {
    bitmap->Erase(gfx::kBlack);
    block.caret_shown = bitmap == &with;
    gfx::Canvas canvas{*bitmap};
    DrawTextBlock(block, canvas);
  }
  int column = -1;
  for (int y = 0; y < with.height(); ++y) {
    for (int x = 0; x < with.width(); ++x) {
      if (with.At(x, y) != without.At(x, y) && (column < 0 || x < column)) column = x;
    }
  }
  return column;
}

TEST_F(TextBlockTest, TheCaretStandsAfterTheCharactersBeforeItOnTheLineAsDrawn) {
  paint.color = gfx::kWhite;
  const struct {
    const char* name;
    bool centred;
    size_t caret;
    StringView before;  // on the caret's line
    size_t line;
  } cases[] = {
      {"inside a line", false, 2, u"ab", 0},
      {"inside a centred line", true, 2, u"ab", 0},
      {"at the end of a centred line", true, 3, u"abc", 0},
      {"after a line feed, on the next centred line", true, 4, u"", 1},
      {"inside the next centred line", true, 6, u"de", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TextBlock block;
    block.rect = {0, 0, 400, 100};
    block.center_lines = c.centred;
    block.caret_index = c.caret;
    SetTextBlockText(block, u"abc\ndefghij", paint);
    LayOutTextBlock(block);
    ASSERT_EQ(block.lines.size(), 2u);
    const int expected = LineLeft(block, block.lines[c.line]) + MeasureText(c.before, paint);
    EXPECT_NEAR(CaretColumn(block), expected, 1);
  }
}

}  // namespace
}  // namespace test
