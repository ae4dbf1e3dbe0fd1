// Where a text block puts its lines in its rectangle, and where the caret stands on lines that were
// broken at a space.
#include "platform/graphics/canvas.h"
#include "tests/firmware/firmware.h"
#include "tests/support/gtest.h"
#include "toolkit/core/assets/gui_fonts.h"
#include "toolkit/core/text/text_block.h"

namespace test {
namespace {

using namespace toolkit;

class TextLayoutTest : public testing::Test {
 protected:
  void SetUp() override {
    paint.typeface = FindGuiTypeface(std::nullopt);
    ASSERT_NE(paint.typeface, nullptr);
    paint.text_size = 18;
    paint.color = gfx::kWhite;
  }

  float Width(StringView text) const { return static_cast<float>(MeasureText(text, paint)); }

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

// Three lines of words in a rectangle with room for more: top, centre and bottom alignment move
// the whole text, by what is left of the height, or half of it. A one-line block places its line
// as if it were the only one.
TEST_F(TextLayoutTest, VerticalAlignmentPlacesTheTextInWhatIsLeft) {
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
TEST_F(TextLayoutTest, LinesFillTheRectangleDownToItsBottom) {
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

TEST_F(TextLayoutTest, LineHeightIsTheSizeTimesTheMultiplierAndTheExtra) {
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
TEST_F(TextLayoutTest, AtMostFiftyLinesAreRecorded) {
  String text;
  for (int i = 0; i < 80; ++i) text += u"x\n";
  TextBlock block = Block(text, {0, 0, 200, 80 * 20});
  LayOutTextBlock(block);
  EXPECT_EQ(block.lines.size(), TextBlock::kMaxRecordedLines);
  EXPECT_EQ(block.lines.back().start, 2 * (TextBlock::kMaxRecordedLines - 1));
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

// A line broken at a space: the caret after that space stands at the start of the next line, on
// the left and on centred lines alike.
TEST_F(TextLayoutTest, TheCaretAfterTheBreakingSpaceStartsTheNextLine) {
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
      TextBlock block = Block(text, {0, 0, Width(u"defg"), 100});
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

}  // namespace
}  // namespace test
