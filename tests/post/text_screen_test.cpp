// The text screen's image, its drawing primitives, and what a flush sends to the console.
#include <optional>
#include <vector>

#include "platform/efi/console.h"
#include "platform/firmware.h"
#include "post/text/console.h"
#include "post/text/drawing.h"
#include "post/text/screen_buffer.h"
#include "tests/post/post_fixture.h"

namespace post {
namespace {

using Output = efi::SimpleTextOutputProtocol;

// Puts itself in front of the console and notes the calls that move, colour and write.
class RecordingConsole {
 public:
  struct Call {
    enum class Kind { Attribute, Cursor, Text };
    Kind kind;
    size_t column = 0;  // Or the attribute.
    size_t row = 0;
    String text{};

    bool operator==(const Call&) const = default;
  };

  static Call Attribute(size_t attribute) { return {Call::Kind::Attribute, attribute}; }
  static Call Cursor(size_t column, size_t row) { return {Call::Kind::Cursor, column, row}; }
  static Call Text(StringView text) { return {Call::Kind::Text, 0, 0, String{text}}; }

  RecordingConsole() : inner_(SystemTable().con_out), outer_(*inner_) {
    recorder = this;
    outer_.OutputString = [](Output*, const char16_t* text) {
      recorder->calls.push_back(Text(text));
      return recorder->inner_->OutputString(recorder->inner_, text);
    };
    outer_.SetAttribute = [](Output*, size_t attribute) {
      recorder->calls.push_back(Attribute(attribute));
      return recorder->inner_->SetAttribute(recorder->inner_, attribute);
    };
    outer_.SetCursorPosition = [](Output*, size_t column, size_t row) {
      recorder->calls.push_back(Cursor(column, row));
      return recorder->inner_->SetCursorPosition(recorder->inner_, column, row);
    };
    outer_.QueryMode = [](Output*, size_t mode, size_t* columns, size_t* rows) {
      if (recorder->refused_mode == mode) return Status::Unsupported;
      return recorder->inner_->QueryMode(recorder->inner_, mode, columns, rows);
    };
    SystemTable().con_out = &outer_;
  }
  RecordingConsole(const RecordingConsole&) = delete;
  ~RecordingConsole() { SystemTable().con_out = inner_; }

  // The texts written, each with the column where it started.
  std::vector<std::pair<size_t, String>> Writes() const {
    std::vector<std::pair<size_t, String>> writes;
    size_t column = 0;
    for (const Call& call : calls) {
      if (call.kind == Call::Kind::Cursor) column = call.column;
      if (call.kind != Call::Kind::Text) continue;
      writes.emplace_back(column, call.text);
      column += call.text.size();
    }
    return writes;
  }

  std::vector<Call> calls;
  std::optional<size_t> refused_mode;  // QueryMode answers that it has no such mode.

 private:
  static inline RecordingConsole* recorder = nullptr;
  Output* inner_;
  Output outer_;
};

class TextScreenTest : public test::PostTest {
 protected:
  static constexpr int kRow = 2;
  static constexpr char16_t kWide = u'\x4E2D';

  TextScreenTest() {
    SetScreenSize(kLargeScreenColumns, kLargeScreenRows);
    SelectTextMode();
    AllocateScreenBuffers();
    MarkScreenDirty();
    FlushScreen();
  }
  ~TextScreenTest() override { SetScreenSize(kLargeScreenColumns, kLargeScreenRows); }

  static void Draw(int column, StringView text, uint8_t attribute) {
    DrawText(column, kRow, text, attribute);
    MarkRowsDirty(kRow, kRow);
  }

  static uint8_t AttributeAt(int column, int row) {
    return Screen().current.attributes[row * ScreenColumns() + column];
  }
  static char16_t CharacterAt(int column, int row) {
    return Screen().current.characters[row * ScreenColumns() + column];
  }
};

TEST_F(TextScreenTest, AFlushWritesOnlyWhatChanged) {
  const String thirty(30, u'x');
  const struct {
    const char* name;
    std::vector<std::pair<int, String>> before;  // Column and text, in attribute 0x1F.
    std::vector<std::pair<int, String>> after;
    std::vector<std::pair<size_t, String>> writes;
  } cases[] = {
      {"nothing changed", {{0, thirty}}, {}, {}},
      {"a short run goes whole", {{0, u"AAAAAAAAAA"}}, {{5, u"B"}}, {{0, u"AAAAABAAAA"}}},
      {"the unchanged start of a long run stays",
       {{0, thirty}},
       {{12, String(18, u'y')}},
       {{12, String(18, u'y')}}},
      {"the unchanged end of a long run stays", {{0, thirty}}, {{0, u"yyy"}}, {{0, u"yyy"}}},
      {"a change near both ends writes the run",
       {{0, thirty}},
       {{2, u"y"}, {25, u"y"}},
       {{0, u"xxyxxxxxxxxxxxxxxxxxxxxxxyxxxx"}}},
      {"the cell that an old wide character covered is written too",
       {{0, thirty}, {5, String{kWide}}},
       {{5, u"z"}},
       {{0, u"xxxxxz "}}},
      {"a wide character goes out once for its two cells",
       {{0, thirty}},
       {{3, String{kWide}}},
       {{0, u"xxx" + String{kWide}}}},
  };
  for (const auto& c : cases) {
    AllocateScreenBuffers();
    MarkScreenDirty();
    FlushScreen();
    for (const auto& [column, text] : c.before) Draw(column, text, 0x1F);
    FlushScreen();

    RecordingConsole console;
    for (const auto& [column, text] : c.after) Draw(column, text, 0x1F);
    FlushScreen();
    EXPECT_EQ(console.Writes(), c.writes) << c.name;
    EXPECT_FALSE(Screen().dirty) << c.name;
  }
}

TEST_F(TextScreenTest, RunsOfOneAttributeShareTheCursorAndColourCalls) {
  RecordingConsole console;
  Draw(0, u"AAAAA", 0x1F);
  Draw(5, u"BBBBB", 0x2F);
  Draw(10, u"CCCCC", 0x1F);
  FlushScreen();
  using C = RecordingConsole;
  const std::vector<C::Call> expected{
      C::Attribute(0x1F), C::Cursor(0, kRow), C::Text(u"AAAAA"), C::Attribute(0x2F),
      C::Text(u"BBBBB"),  C::Attribute(0x1F), C::Text(u"CCCCC"),
  };
  EXPECT_EQ(console.calls, expected);
}

TEST_F(TextScreenTest, TheDirtyRangeDecidesWhichRowsGoOut) {
  DrawText(0, 3, u"three", 0x1F);
  DrawText(0, 5, u"five", 0x1F);
  DrawText(0, 7, u"seven", 0x1F);
  {
    RecordingConsole console;
    MarkRowsDirty(ScreenRows(), ScreenRows() + 4);
    FlushScreen();
    EXPECT_TRUE(console.calls.empty());
    EXPECT_TRUE(Screen().dirty) << "a range below the screen is kept";
  }
  Screen().dirty.reset();
  MarkRowsDirty(5, 3);  // Given the wrong way round.
  FlushScreen();
  EXPECT_EQ(firmware.console.Row(3), u"three");
  EXPECT_EQ(firmware.console.Row(5), u"five");
  EXPECT_EQ(firmware.console.Row(7), u"") << "row 7 was never marked";
  EXPECT_FALSE(Screen().dirty);
}

// What the console refused is not taken as shown, so the next flush writes it.
TEST_F(TextScreenTest, ARowTheConsoleRefusedIsWrittenAgain) {
  Draw(0, u"hello", 0x1F);
  firmware.faults.Fail("ConOut.OutputString", Status::DeviceError, 0, 1);
  FlushScreen();
  EXPECT_EQ(firmware.console.Row(kRow), u"");
  EXPECT_TRUE(Screen().dirty);
  FlushScreen();
  EXPECT_EQ(firmware.console.Row(kRow), u"hello");
  EXPECT_FALSE(Screen().dirty);
}

TEST_F(TextScreenTest, TheBottomRightCellIsNeverWrittenNorFilled) {
  const int bottom = ScreenRows() - 1;
  const int last = ScreenColumns() - 1;
  DrawText(last - 1, bottom, u"PQ", 0x1F);
  MarkRowsDirty(bottom, bottom);
  FlushScreen();
  EXPECT_EQ(firmware.console.At(last - 1, bottom).character, u'P');
  EXPECT_NE(firmware.console.At(last, bottom).character, u'Q');

  FillRectangle({last - 4, bottom - 2, 10, 10}, 0x4F);
  EXPECT_EQ(AttributeAt(last - 4, bottom - 2), 0x4F);
  EXPECT_EQ(AttributeAt(last - 1, bottom - 1), 0x4F);
  EXPECT_NE(AttributeAt(last, bottom - 1), 0x4F) << "the last column";
  EXPECT_NE(AttributeAt(last - 4, bottom), 0x4F) << "the bottom row";
}

TEST_F(TextScreenTest, ColourSequencesAndWidthMarksTakeNoCell) {
  const struct {
    const char* name;
    String text;
    uint8_t attribute;
    String shown;
    std::vector<uint8_t> attributes;
  } cases[] = {
      {"bright yellow on the background passed in",
       u"a\x1B[1;33;mbc",
       0x17,
       u"abc",
       {0x17, 0x1E, 0x1E}},
      {"width marks",
       u"a\xFFF0"
       u"b\xFFF1"
       u"c",
       0x17,
       u"abc",
       {0x17, 0x17, 0x17}},
      {"an empty position keeps its part", u"\x1B[;;41mx", 0x1F, u"x", {0x4F}},
      {"one position sets the bright bit only", u"\x1B[0mx", 0x1F, u"x", {0x17}},
      {"an attribute of 0 keeps the cells' own", u"ab", 0, u"ab", {0x2A, 0x2A}},
  };
  int row = 0;
  for (const auto& c : cases) {
    FillRectangle({0, row, 10, 1}, 0x2A);
    DrawText(0, row, c.text, c.attribute);
    for (size_t i = 0; i < c.shown.size(); ++i) {
      EXPECT_EQ(CharacterAt(static_cast<int>(i), row), c.shown[i]) << c.name << " " << i;
      EXPECT_EQ(AttributeAt(static_cast<int>(i), row), c.attributes[i]) << c.name << " " << i;
    }
    EXPECT_EQ(CharacterAt(static_cast<int>(c.shown.size()), row), u' ') << c.name;
    ++row;
  }
}

TEST_F(TextScreenTest, TextPastTheLastCellIsCut) {
  const int bottom = ScreenRows() - 1;
  DrawText(ScreenColumns() - 2, bottom, u"abcdef", 0x1F);
  EXPECT_EQ(CharacterAt(ScreenColumns() - 1, bottom), u'b');
  // A text longer than its row goes on in the next.
  DrawText(ScreenColumns() - 1, 4, u"xy", 0x1F);
  EXPECT_EQ(CharacterAt(0, 5), u'y');
}

TEST_F(TextScreenTest, ASavedScreenComesBackWhole) {
  DrawText(0, 4, u"before", 0x1F);
  MarkRowsDirty(4, 4);
  FlushScreen();
  SavedScreen saved = SaveScreenBuffer();
  ASSERT_TRUE(saved);
  DrawShadowBox({0, 3, 20, 4}, 0x4F, /*framed=*/true, /*shadowed=*/true);
  MarkRowsDirty(3, 7);
  FlushScreen();
  ASSERT_NE(firmware.console.Row(4), u"before");

  RestoreScreenBuffer(std::move(saved));
  EXPECT_EQ(firmware.console.Row(4), u"before");
  EXPECT_EQ(firmware.console.At(0, 4).attribute, 0x1F);
  EXPECT_EQ(firmware.console.Row(3), u"");

  RecordingConsole console;
  RestoreScreenBuffer(nullptr);
  EXPECT_TRUE(console.calls.empty());
}

TEST_F(TextScreenTest, AConsoleWithoutTheLargeModeGetsModeZeroAndTheSmallScreen) {
  {
    RecordingConsole console;
    console.refused_mode = 2;  // The only mode of 100 x 31.
    SelectTextMode();
  }
  EXPECT_EQ(ScreenColumns(), kSmallScreenColumns);
  EXPECT_EQ(ScreenRows(), kSmallScreenRows);
  EXPECT_EQ(firmware.console.Columns(), 80u);

  SetScreenSize(kLargeScreenColumns, kLargeScreenRows);
  SelectTextMode();
  EXPECT_EQ(firmware.console.Columns(), 100u);
  EXPECT_EQ(ScreenColumns(), kLargeScreenColumns);
}

}  // namespace
}  // namespace post
