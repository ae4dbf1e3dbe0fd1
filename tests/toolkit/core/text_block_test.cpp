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

  TextBlock Block(StringView text, gfx::Rect rect, WrapMode mode = WrapMode::AllLinesWords) const {
    TextBlock block;
    block.rect = rect;
    block.wrap_mode = mode;
    SetTextBlockText(block, text, paint);
    return block;
  }
  static std::vector<int> Baselines(const TextBlock& block) {
    std::vector<int> baselines;
    for (const TextLine& line : block.lines) baselines.push_back(line.baseline);
    return baselines;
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

// The leftmost column and the lowest row in which the caret shows: the block drawn with it and
// without it differs there alone. -1 when it is not drawn.
std::pair<int, int> CaretFoot(TextBlock block) {
  gfx::Bitmap with = *gfx::Bitmap::Create(400, 100);
  gfx::Bitmap without = *gfx::Bitmap::Create(400, 100);
  for (gfx::Bitmap* bitmap : {&with, &without}) {
    bitmap->Erase(gfx::kBlack);
    block.caret_shown = bitmap == &with;
    gfx::Canvas canvas{*bitmap};
    DrawTextBlock(block, canvas);
  }
  int column = -1;
  int row = -1;
  for (int y = 0; y < with.height(); ++y) {
    for (int x = 0; x < with.width(); ++x) {
      if (with.At(x, y) == without.At(x, y)) continue;
      if (column < 0 || x < column) column = x;
      row = std::max(row, y);
    }
  }
  return {column, row};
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
    EXPECT_NEAR(CaretFoot(block).first, expected, 1);
  }
}

// A line broken at a space: the caret after that space stands at the start of the next line, on
// the left and on centred lines alike.
TEST_F(TextBlockTest, TheCaretAfterTheBreakingSpaceStartsTheNextLine) {
  paint.color = gfx::kWhite;
  const StringView text = u"abc defg hi";
  const struct {
    const char* name;
    size_t caret;
    size_t line;
    StringView before;
  } cases[] = {
      {"before the space", 3, 0, u"abc"},
      {"after the space", 4, 1, u""},
      {"inside the wrapped line", 6, 1, u"de"},
      {"after the second space", 9, 2, u""},
      {"at the end", 11, 2, u"hi"},
  };
  for (const bool centred : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (centred ? ", centred" : ""));
      TextBlock block;
      block.rect = {0, 0, Width(u"defg"), 100};
      SetTextBlockText(block, text, paint);
      block.center_lines = centred;
      block.caret_index = c.caret;
      LayOutTextBlock(block);
      ASSERT_EQ(block.lines.size(), 3u);
      const TextLine& line = block.lines[c.line];
      const auto [column, row] = CaretFoot(block);
      EXPECT_NEAR(column, LineLeft(block, line) + MeasureText(c.before, paint), 1);
      EXPECT_NEAR(row, line.baseline, 1);
    }
  }
}

// Three lines of words in a rectangle with room for more: top, centre and bottom alignment move
// the whole text, by what is left of the height, or half of it. A one-line block places its line
// as if it were the only one.
TEST_F(TextBlockTest, VerticalAlignmentPlacesTheTextInWhatIsLeft) {
  const StringView text = u"aaa bbb ccc";
  const gfx::Rect rect{0, 0, Width(u"aaa b"), 200};
  const struct {
    WrapMode mode;
    size_t lines;
  } modes[] = {{WrapMode::AllLinesWords, 3}, {WrapMode::OneLineWords, 1}};
  for (const auto& [mode, lines] : modes) {
    SCOPED_TRACE(std::to_underlying(mode));
    TextBlock block = Block(text, rect, mode);
    LayOutTextBlock(block);
    ASSERT_EQ(block.lines.size(), lines);
    const int line_height = static_cast<int>(GetTextLineHeight(block));
    ASSERT_EQ(line_height, 18);
    const int top = block.lines.front().baseline;
    for (size_t i = 1; i < lines; ++i) {
      EXPECT_EQ(block.lines[i].baseline - block.lines[i - 1].baseline, line_height);
    }

    const int left_over = 200 - static_cast<int>(lines) * line_height;
    block.vertical_alignment = Alignment::End;
    LayOutTextBlock(block);
    ASSERT_EQ(block.lines.size(), lines);
    EXPECT_EQ(block.lines.front().baseline, top + left_over);
    block.vertical_alignment = Alignment::Center;
    LayOutTextBlock(block);
    ASSERT_EQ(block.lines.size(), lines);
    EXPECT_EQ(block.lines.front().baseline, top + left_over / 2);
  }
}

// Lines run down to the rectangle's bottom wherever the rectangle stands, and no further.
TEST_F(TextBlockTest, LinesFillTheRectangleDownToItsBottom) {
  const StringView text = u"a b c d e f g h";
  const float width = Width(u"a b");
  const struct {
    float top;
    float height;
    size_t lines;
  } cases[] = {
      {0, 18 * 2.5f, 3},  {100, 18 * 2.5f, 3}, {100, 18 * 4.f, 4},
      {300, 18 * 1.f, 1}, {37, 18 * 9.f, 4},  // all the text, and no more
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.top);
    TextBlock block = Block(text, {0, c.top, width, c.top + c.height});
    LayOutTextBlock(block);
    EXPECT_EQ(block.lines.size(), c.lines) << c.height;
    TextBlock at_zero = Block(text, {0, 0, width, c.height});
    LayOutTextBlock(at_zero);
    ASSERT_EQ(at_zero.lines.size(), block.lines.size());
    for (size_t i = 0; i < block.lines.size(); ++i) {
      EXPECT_EQ(block.lines[i].baseline - at_zero.lines[i].baseline, static_cast<int>(c.top));
    }
  }
}

TEST_F(TextBlockTest, LineHeightIsTheSizeTimesTheMultiplierAndTheExtra) {
  TextBlock block = Block(u"aa\nbb\ncc", {0, 0, 400, 400});
  block.spacing_multiplier = 1.5f;
  block.spacing_extra = 4;
  LayOutTextBlock(block);
  ASSERT_EQ(block.lines.size(), 3u);
  EXPECT_EQ(Baselines(block)[1] - Baselines(block)[0], 31);
  EXPECT_EQ(Baselines(block)[2] - Baselines(block)[1], 31);
  EXPECT_FLOAT_EQ(GetTextBlockHeight(block), 3 * 31.f);
}

// A tall rectangle of many short lines never records more lines than its tables hold.
TEST_F(TextBlockTest, AtMostFiftyLinesAreRecorded) {
  String text;
  for (int i = 0; i < 80; ++i) text += u"x\n";
  TextBlock block = Block(text, {0, 0, 200, 80 * 20});
  LayOutTextBlock(block);
  EXPECT_EQ(block.lines.size(), TextBlock::kMaxRecordedLines);
  EXPECT_EQ(block.lines.back().start, 2 * (TextBlock::kMaxRecordedLines - 1));
}

}  // namespace
}  // namespace test
