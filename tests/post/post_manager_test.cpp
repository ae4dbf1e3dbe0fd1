// The slots of the post manager, called as another driver calls them.
#include "post/post_manager.h"

#include "engine/state.h"
#include "engine/strings/hii_strings.h"
#include "platform/protocol.h"
#include "post/post_state.h"
#include "post/screen/graphics_modes.h"
#include "post/screen/post_messages.h"
#include "post/text/console.h"
#include "post/text/screen_buffer.h"
#include "tests/post/post_fixture.h"

namespace post {
namespace {

using efi::ScanCode;
using State = PopupMenuItem::State;

class PostManagerTest : public test::PostTest {
 protected:
  PostManagerTest() { engine::State().post_state = PostState::BootOptionsBuilt; }

  // Runs the call as a task that the keys then drive.
  Status Run(const std::function<Status()>& call, const std::function<void()>& keys) {
    Status status = Status::NotStarted;
    firmware.clock.Start([&] { status = call(); });
    keys();
    EXPECT_TRUE(firmware.clock.RunToEnd());
    return status;
  }

  // An item whose text is some string of the engine's.
  static PopupMenuItem Item(State state = State::Normal) {
    return {.text = StringId{0x20}, .state = state};
  }

  PostManagerProtocol& slots = PostManager();
};

TEST_F(PostManagerTest, PopupMenuStartsAtTheFirstChoosableItemWhenTheIndexIsOutOfRange) {
  PopupMenuItem items[] = {Item(State::PassedOver), Item(), Item()};
  uint16_t index = 40;
  EXPECT_EQ(Run([&] { return slots.ShowPopupMenu(nullptr, StringId{0x20}, {}, items, 3, &index); },
                [&] { firmware.keyboard.Press(u'\r'); }),
            Status::Success);
  EXPECT_EQ(index, 1);
}

TEST_F(PostManagerTest, PopupMenuSkipsSeparatorsAndPassedOverItemsWhenItWraps) {
  const struct {
    const char* name;
    std::vector<PopupMenuItem> items;
    uint16_t start;
    ScanCode key;
    uint16_t chosen;
  } cases[] = {
      {"down past the end onto a separator",
       {{.text = PopupMenuItem::kSeparator}, Item(), Item()},
       2,
       ScanCode::Down,
       1},
      {"up past the start onto a passed-over item",
       {Item(), Item(), Item(State::PassedOver)},
       0,
       ScanCode::Up,
       1},
      {"down with only one item to choose",
       {Item(State::PassedOver), Item(), {.text = PopupMenuItem::kSeparator}},
       1,
       ScanCode::Down,
       1},
      {"hidden items stay out of reach",
       {Item(), Item(), Item(State::Disabled)},
       1,
       ScanCode::Down,
       0},
  };
  for (auto c : cases) {
    uint16_t index = c.start;
    const auto count = static_cast<uint16_t>(c.items.size());
    EXPECT_EQ(
        Run([&] { return slots.ShowPopupMenu(nullptr, {}, {}, c.items.data(), count, &index); },
            [&] {
              firmware.keyboard.Press(c.key);
              firmware.keyboard.Press(u'\r');
            }),
        Status::Success)
        << c.name;
    EXPECT_EQ(index, c.chosen) << c.name;
  }
}

TEST_F(PostManagerTest, PopupMenuWithNothingToChooseIsRefused) {
  PopupMenuItem items[] = {Item(State::Disabled), Item(State::PassedOver)};
  uint16_t index = 0;
  EXPECT_EQ(slots.ShowPopupMenu(nullptr, {}, {}, items, 2, &index), Status::Unsupported);
}

TEST_F(PostManagerTest, AnItemThatItsCallbackPassesOverHandsTheSelectionOn) {
  const auto pass_over = [](uint64_t user_data, void*, uint16_t* index, void*) {
    reinterpret_cast<PopupMenuItem*>(user_data)[*index].state = State::PassedOver;
  };
  PopupMenuItem items[] = {Item(), Item(), Item()};
  items[1].callback = pass_over;
  items[1].user_data = reinterpret_cast<uint64_t>(items);
  uint16_t index = 1;
  EXPECT_EQ(Run([&] { return slots.ShowPopupMenu(nullptr, StringId{0x20}, {}, items, 3, &index); },
                [&] {
                  firmware.keyboard.Press(u'\r');  // Runs the callback of the second item.
                  firmware.keyboard.Press(u'\r');
                }),
            Status::Success);
  EXPECT_EQ(index, 2);
}

TEST_F(PostManagerTest, TextEntryFiltersEveryPrintableCharacter) {
  char16_t digits[8] = u"";
  char16_t letters[8] = u"";
  TextEntryField fields[] = {
      {.prompt = StringId{0x20},
       .max_length = 7,
       .filter = TextEntryField::Filter::Digits,
       .text = digits},
      {.prompt = StringId{0x21},
       .max_length = 7,
       .filter = TextEntryField::Filter::Letters,
       .text = letters},
  };
  const Status status = Run(
      [&] { return slots.ShowTextEntryPopup(engine::EngineHiiHandle(), {}, fields, 2, nullptr); },
      [&] {
        firmware.keyboard.Type(u"a-7!. +9\r");
        firmware.keyboard.Type(u"x1.y!\r");
      });
  EXPECT_EQ(status, Status::Success);
  EXPECT_EQ(StringView{digits}, u"79");
  EXPECT_EQ(StringView{letters}, u"xy");
}

TEST_F(PostManagerTest, TextEntryEscapeLeavesTheCallersTextAlone) {
  char16_t text[8] = u"old";
  TextEntryField field{.prompt = StringId{0x20}, .max_length = 7, .text = text};
  const Status status = Run(
      [&] { return slots.ShowTextEntryPopup(engine::EngineHiiHandle(), {}, &field, 1, nullptr); },
      [&] {
        firmware.keyboard.Type(u"new");
        firmware.keyboard.Press(ScanCode::Escape);
      });
  EXPECT_EQ(status, Status::Aborted);
  EXPECT_EQ(StringView{text}, u"old");
}

TEST_F(PostManagerTest, TextEntryTooWideForTheScreenIsRefused) {
  char16_t text[256] = u"";
  TextEntryField field{.prompt = StringId{0x20}, .max_length = 250, .text = text};
  EXPECT_EQ(slots.ShowTextEntryPopup(engine::EngineHiiHandle(), {}, &field, 1, nullptr),
            Status::Unsupported);
}

TEST_F(PostManagerTest, ProgressBoxKeepsItsOwnFooterAndForgetsTheBoxWhenClosed) {
  char16_t footer[] = u"Footer";
  void* box = nullptr;
  ASSERT_EQ(slots.ShowProgressBox(ProgressOperation::Open, u"Title", u"Working", footer, 0, &box,
                                  nullptr),
            Status::Success);
  ASSERT_NE(box, nullptr);
  std::fill(std::begin(footer), std::end(footer) - 1, u'#');  // The caller reuses its buffer.
  KeyCombination key{};
  EXPECT_EQ(
      slots.ShowProgressBox(ProgressOperation::Update, nullptr, u"Half", nullptr, 50, &box, &key),
      Status::Success);
  EXPECT_TRUE(firmware.console.Shows(u"Footer")) << firmware.console.Dump();

  EXPECT_EQ(
      slots.ShowProgressBox(ProgressOperation::Close, nullptr, nullptr, nullptr, 0, &box, nullptr),
      Status::Success);
  EXPECT_EQ(box, nullptr);
  EXPECT_EQ(
      slots.ShowProgressBox(ProgressOperation::Update, nullptr, u"Late", nullptr, 60, &box, &key),
      Status::Unsupported);
}

TEST_F(PostManagerTest, ProgressBarOfNoStepsIsRefusedAndTheOldOneStays) {
  firmware.display.AddDevicePath();
  Flow().quiet_boot = true;
  ASSERT_NE(LocateGraphicsOutput(), nullptr);
  EXPECT_EQ(slots.StepPostProgressBar(), Status::Unsupported);
  ASSERT_EQ(slots.StartPostProgressBar(100, 200, 300, 20, 10), Status::Success);
  EXPECT_EQ(slots.StartPostProgressBar(0, 0, 300, 20, 0), Status::InvalidParameter);
  firmware.display.drawn.clear();
  ASSERT_EQ(slots.StepPostProgressBar(), Status::Success);
  ASSERT_FALSE(firmware.display.drawn.empty());
  EXPECT_EQ(firmware.display.drawn.front(), (fake::Display::Area{100, 200, 300, 20}));
  EXPECT_EQ(firmware.display.drawn.at(1), (fake::Display::Area{100, 200, 30, 20}));
}

TEST_F(PostManagerTest, PrintAtTheCursorMovesItByTheWidthDrawn) {
  ASSERT_EQ(slots.SetPostCursor(10, 5), Status::Success);
  ASSERT_EQ(slots.PrintAtPostCursor(u"abc", kPrintAtCursorMode), Status::Success);
  uint64_t column = 0;
  uint64_t row = 0;
  ASSERT_EQ(slots.GetPostCursor(&column, &row), Status::Success);
  EXPECT_EQ(std::pair(column, row), std::pair(uint64_t{13}, uint64_t{5}));
  EXPECT_EQ(slots.PrintAtPostCursor(u"abc", 0), Status::Unsupported);
}

TEST_F(PostManagerTest, MessageBoxAnswers) {
  const struct {
    const char* name;
    MessageBoxType type;
    std::function<void()> key;
    uint8_t answer;
  } cases[] = {
      {"Yes", MessageBoxType::YesNo, [&] { firmware.keyboard.Press(u'\r'); }, kAnswerOk},
      {"No", MessageBoxType::YesNo,
       [&] {
         firmware.keyboard.Press(ScanCode::Right);
         firmware.keyboard.Press(u'\r');
       },
       kAnswerCancel},
      {"Esc", MessageBoxType::Ok, [&] { firmware.keyboard.Press(ScanCode::Escape); },
       kAnswerCancel},
  };
  for (const auto& c : cases) {
    uint8_t button = kNoAnswer;
    EXPECT_EQ(
        Run([&] { return slots.PostMessageBox(u"Title", u"Question?", c.type, &button); }, c.key),
        Status::Success)
        << c.name;
    EXPECT_EQ(button, c.answer) << c.name;
  }
}

// Text output that shares the frame buffer wipes the logo; the box puts it back.
TEST_F(PostManagerTest, AMessageBoxOnThePostScreenPutsTheGraphicsBack) {
  firmware.display.AddDevicePath();
  auto* graphics = LocateGraphicsOutput();
  ASSERT_NE(graphics, nullptr);
  efi::BltPixel logo{0x10, 0x80, 0xF0, 0};
  EXPECT_EQ(
      graphics->Blt(graphics, &logo, efi::BltOperation::VideoFill, 0, 0, 100, 100, 200, 150, 0),
      Status::Success);
  const std::vector<uint32_t> before = firmware.display.Pixels();
  engine::State().post_state = PostState::TextScreen;

  uint8_t button = kNoAnswer;
  firmware.clock.Start([&] {
    EXPECT_EQ(slots.PostMessageBox(u"Title", u"Message", MessageBoxType::Ok, &button),
              Status::Success);
  });
  ASSERT_TRUE(firmware.clock.RunUntil([&] { return firmware.console.Shows(u"Message"); }));
  efi::BltPixel black{};
  EXPECT_EQ(graphics->Blt(graphics, &black, efi::BltOperation::VideoFill, 0, 0, 0, 0,
                          firmware.display.Width(), firmware.display.Height(), 0),
            Status::Success);
  firmware.keyboard.Press(u'\r');
  ASSERT_TRUE(firmware.clock.RunToEnd());
  EXPECT_EQ(button, kAnswerOk);
  EXPECT_EQ(firmware.display.Pixels(), before);
}

TEST_F(PostManagerTest, OptionBoxChecksItsArgumentsBeforeDrawing) {
  const StringId labels[5] = {StringId{0x38}, StringId{0x39}, StringId{0x3A}, StringId{0x3B},
                              StringId{0x38}};
  uint8_t button = kNoAnswer;
  KeyCombination key{};
  EXPECT_EQ(slots.ShowOptionMessageBox(u"T", u"M", nullptr, 0, MessageBoxType::OwnLabels, labels, 5,
                                       nullptr, 0, &button, &key),
            Status::Unsupported);
  EXPECT_EQ(slots.ShowOptionMessageBox(u"T", u"M", nullptr, 0, MessageBoxType::OwnLabels, nullptr,
                                       0, nullptr, 0, &button, &key),
            Status::InvalidParameter);
  EXPECT_EQ(slots.ShowOptionMessageBox(nullptr, u"M", nullptr, 0, MessageBoxType::Ok, nullptr, 0,
                                       nullptr, 0, &button, &key),
            Status::InvalidParameter);
  EXPECT_FALSE(firmware.console.Shows(u"M"));
}

TEST_F(PostManagerTest, OptionBoxEndsOnAnAcceptedKey) {
  const KeyCombination accepted[] = {{ScanCode::F10, 0, 0}, {ScanCode::None, u'y', 0}};
  uint8_t button = kNoAnswer;
  KeyCombination key{};
  EXPECT_EQ(Run(
                [&] {
                  return slots.ShowOptionMessageBox(u"T", u"M", u"Press y", 0,
                                                    MessageBoxType::NoButtons, nullptr, 0, accepted,
                                                    2, &button, &key);
                },
                [&] {
                  firmware.keyboard.Press(u'n');
                  firmware.keyboard.Press(u'y');
                }),
            Status::Success);
  EXPECT_EQ(key.character, u'y');
  EXPECT_TRUE(firmware.keyboard.Idle());
}

TEST_F(PostManagerTest, MessagesPrintedBeforeThePostScreenMoveBelowItsLogo) {
  SelectTextMode();
  EXPECT_EQ(slots.PrintPostMessage(u"first"), Status::Success);
  EXPECT_EQ(slots.PrintPostMessage(u"second"), Status::Success);
  EXPECT_FALSE(firmware.console.Shows(u"first"));  // Nothing is shown before the post screen.
  SetPostAreaTop(4);
  EXPECT_EQ(firmware.console.Row(4), u"first");
  EXPECT_EQ(firmware.console.Row(5), u"second");
  EXPECT_EQ(slots.PrintPostMessage(u"third"), Status::Success);
  EXPECT_EQ(firmware.console.Row(6), u"third");

  Flow().post_messages_enabled = false;  // As while setup runs.
  EXPECT_EQ(slots.PrintPostMessage(u"fourth"), Status::Unsupported);
}

TEST_F(PostManagerTest, MessagesThatOverflowTheAreaBelowTheLogoKeepTheLastLinesWhole) {
  SelectTextMode();
  const int rows = ScreenRows();
  auto line = [](const char16_t* word, int number) { return Format(u"%s %d", word, number); };
  for (int number = 0; number < rows - 1; ++number) {
    ASSERT_EQ(slots.PrintPostMessage(line(u"early", number).c_str()), Status::Success);
  }
  const int top = 10;
  SetPostAreaTop(top);
  // The rows from the top to the screen's end hold the last lines, in order.
  for (int row = top; row < rows; ++row) {
    EXPECT_EQ(firmware.console.Row(row), line(u"early", row - 1)) << firmware.console.Dump();
  }

  // Each later message starts on a row of its own, and pushes the oldest lines out at the top.
  const int later = 3;
  for (int number = 0; number < later; ++number) {
    ASSERT_EQ(slots.PrintPostMessage(line(u"later", number).c_str()), Status::Success);
  }
  const int last = rows - 2;  // Lines never reach the screen's last row.
  for (int number = 0; number < later; ++number) {
    EXPECT_EQ(firmware.console.Row(last - later + 1 + number), line(u"later", number))
        << firmware.console.Dump();
  }
  EXPECT_EQ(firmware.console.Row(last - later), line(u"early", rows - 2));
  EXPECT_EQ(firmware.console.Row(top), line(u"early", rows - 2 - (last - later - top)));
  EXPECT_EQ(firmware.console.Row(rows - 1), u"");
}

TEST_F(PostManagerTest, MessagesKeepTheirRowsWhenTheScreenNarrowsBeforeThePostScreen) {
  ASSERT_EQ(firmware.console.Columns(), 80u);  // The console starts in its small mode.
  for (const char16_t* text : {u"first", u"second", u"third"}) {
    ASSERT_EQ(slots.PrintPostMessage(text), Status::Success);
  }
  ReflowScreenBuffer(80);
  AdoptConsoleSize();
  ASSERT_EQ(ScreenColumns(), 80);
  SetPostAreaTop(3);
  EXPECT_EQ(firmware.console.Row(3), u"first") << firmware.console.Dump();
  EXPECT_EQ(firmware.console.Row(4), u"second");
  EXPECT_EQ(firmware.console.Row(5), u"third");
  EXPECT_EQ(slots.PrintPostMessage(u"fourth"), Status::Success);
  EXPECT_EQ(firmware.console.Row(6), u"fourth");
}

TEST_F(PostManagerTest, LongLinesGoOnInTheNextRowAndALoneCarriageReturnStaysInItsOwn) {
  SelectTextMode();
  MessageArea().right = 80;
  SetPostAreaTop(0);
  ASSERT_EQ(slots.PrintPostMessage(String(120, u'a').c_str()), Status::Success);
  EXPECT_EQ(firmware.console.Row(0), String(80, u'a'));
  EXPECT_EQ(firmware.console.Row(1), String(40, u'a'));
  ASSERT_EQ(slots.PrintPostMessage(u"one\r\ntwo\nthree"), Status::Success);
  EXPECT_EQ(firmware.console.Row(2), u"one");
  EXPECT_EQ(firmware.console.Row(3), u"two");
  EXPECT_EQ(firmware.console.Row(4), u"three");

  ASSERT_EQ(slots.SetPostCursor(0, 8), Status::Success);
  ASSERT_EQ(slots.PrintAtPostCursor(u"A\rB", kPrintAtCursorMode), Status::Success);
  EXPECT_EQ(firmware.console.Row(8), u"B");
  uint64_t column = 0;
  uint64_t row = 0;
  ASSERT_EQ(slots.GetPostCursor(&column, &row), Status::Success);
  EXPECT_EQ(std::pair(column, row), std::pair(uint64_t{1}, uint64_t{8}));
}

TEST_F(PostManagerTest, GraphicTextAndLeavingTheLogoNeedTheQuietBootScreen) {
  firmware.display.AddDevicePath();
  EXPECT_EQ(slots.DrawGraphicText(u"", 0, 0, Placement::LeftTop, 0xFFFFFF, 0), Status::Unsupported);
  EXPECT_EQ(slots.LeaveQuietBoot(), Status::Unsupported);
  Flow().quiet_boot = true;
  firmware.display.drawn.clear();
  EXPECT_EQ(slots.DrawGraphicText(u"", 0, 0, Placement::LeftTop, 0xFFFFFF, 0), Status::Success);
  EXPECT_TRUE(firmware.display.drawn.empty());
  EXPECT_EQ(slots.DrawGraphicText(u"Hello", 0, 0, Placement::LeftTop, 0xFFFFFF, 0),
            Status::Success);
  EXPECT_FALSE(firmware.display.drawn.empty());
  EXPECT_EQ(slots.LeaveQuietBoot(), Status::Success);
  EXPECT_FALSE(Flow().quiet_boot);
}

TEST_F(PostManagerTest, StateAndAttributesAreAnswered) {
  EXPECT_EQ(slots.QueryPostState(0, 0, 0, 0), std::to_underlying(PostState::BootOptionsBuilt));
  EXPECT_EQ(slots.SetPostTextAttribute(0x1E), Status::Success);
  uint8_t attribute = 0;
  EXPECT_EQ(slots.GetPostTextAttribute(&attribute), Status::Success);
  EXPECT_EQ(attribute, 0x1E);
  EXPECT_EQ(slots.GetPostTextAttribute(nullptr), Status::InvalidParameter);
  EXPECT_EQ(slots.SetPostCursor(ScreenColumns(), 0), Status::Unsupported);
}

// Only while setup runs does a box keep what was under it.
TEST_F(PostManagerTest, ATimedInfoBoxGoesAwayByItself) {
  SelectTextMode();
  engine::State().post_state = PostState::InSetup;
  efi::EventHandle timer = nullptr;
  ASSERT_EQ(slots.TimedInfoBox(u"Note", u"Going soon", 2, &timer), Status::Success);
  EXPECT_NE(timer, nullptr);
  EXPECT_TRUE(firmware.console.Shows(u"Going soon"));
  firmware.clock.Advance(Seconds(3));
  EXPECT_FALSE(firmware.console.Shows(u"Going soon")) << firmware.console.Dump();

  ASSERT_EQ(slots.TimedInfoBox(u"Note", u"Staying", 0, nullptr), Status::Success);
  firmware.clock.Advance(Seconds(30));
  EXPECT_TRUE(firmware.console.Shows(u"Staying"));
}

}  // namespace
}  // namespace post
