// The dialogs that other drivers open through the post manager and the engine's service.

#include "engine/strings/hii_strings.h"
#include "engine/upcalls.h"
#include "platform/protocol.h"
#include "platform/protocols/post_manager.h"
#include "resources/string_id.h"
#include "tests/frontend/dialog_test.h"
#include "toolkit/controls/shared_state.h"

namespace {

// Calls the post manager and the engine's edit box from inside setup, as another driver would, and
// checks the screen together with what the caller gets back. The list popup and the edit box hold
// their caller until the user answers, so results are written into the test's variables only then.
// The progress box returns at once and is kept between calls through a pointer that the caller
// owns. The protocol is looked up at each call, which needs a booted machine.
class ModalDialogs : public DialogTest {
 protected:
  PostManagerProtocol& PostManager() { return *LocateProtocol<PostManagerProtocol>(); }

  // The items' texts are new strings of the engine's package, in the order given.
  std::vector<PopupMenuItem> Items(std::initializer_list<StringView> texts) {
    std::vector<PopupMenuItem> items;
    for (const StringView text : texts) {
      // An empty text adds no string: the item gets the mark that stands for a disabled entry.
      items.push_back({.text = text.empty() ? PopupMenuItem::kDisabledMark
                                            : engine::AddStringInAllLanguages(
                                                  engine::EngineHiiHandle(), text)});
    }
    return items;
  }

  // The starting values differ from the results the tests expect, so an answer that was never
  // written shows up as a failure.
  struct PopupAnswer {
    Status status = Status::NotReady;
    uint16_t index = 0xFFFF;
  };

  // Opens the popup menu of the post manager over setup, as a driver would.
  void OpenPopupMenu(std::vector<PopupMenuItem>& items, PopupAnswer& answer) {
    // The popup works on the caller's own array and writes the index through a pointer. Both must
    // stay alive, and the vector must not grow, until the popup has closed.
    CallInSetup([&] {
      answer.status = PostManager().ShowPopupMenu(
          engine::EngineHiiHandle(), StringId::SelectFileSystem, StringId{0xFFFF}, items.data(),
          static_cast<uint16_t>(items.size()), &answer.index);
    });
  }
};

TEST_F(ModalDialogs, TheListPopupAnswersTheFirstItemOfTheChosenText) {
  BootToSetup();
  std::vector<PopupMenuItem> items = Items({u"", u"First", u"Second", u"Third"});
  items[2].state = PopupMenuItem::State::Disabled;
  // The list now holds a marked entry at 0, "First" at 1, a disabled "Second" at 2 and at 3 the
  // same string as at 1.
  items[3].text = items[1].text;  // The second "First" cannot be told from the first.
  PopupAnswer answer;
  OpenPopupMenu(items, answer);
  EXPECT_TRUE(Shows(u"Select a File System"));
  EXPECT_FALSE(Shows(u"Second"));
  Screenshot("list_popup");

  Press(Key::Down);
  Press(kEnter);
  EXPECT_EQ(answer.status, Status::Success);
  // The answer counts in the caller's array, not in the visible rows: the disabled entry at 0 is
  // counted, and the text "First" leads to 1 even if the row at 3 was meant.
  EXPECT_EQ(answer.index, 1);
  // The state is read back from the caller's array, where the marked entry must stand as disabled
  // after the call.
  EXPECT_EQ(items[0].state, PopupMenuItem::State::Disabled);
  EXPECT_FALSE(toolkit::SharedState().modal_dialog);
  EXPECT_FALSE(Shows(u"Select a File System"));
}

TEST_F(ModalDialogs, OkCancelAndEscCloseTheListPopupWithoutAChoice) {
  BootToSetup();
  // Ok counts as no choice too: only choosing a row gives an index.
  for (const StringView way : {u"Ok", u"Cancel", u"Esc"}) {
    std::vector<PopupMenuItem> items = Items({u"First", u"Second"});
    PopupAnswer answer;
    OpenPopupMenu(items, answer);
    if (way == u"Esc") {
      Press(Key::Escape);
    } else {
      ClickText(way);
    }
    EXPECT_EQ(answer.status, Status::Unsupported) << fake::ToUtf8(way);
    EXPECT_FALSE(Shows(u"Select a File System"));
  }
}

TEST_F(ModalDialogs, AListWithNothingToChooseSaysSo) {
  BootToSetup();
  std::vector<PopupMenuItem> items = Items({u"", u"Hidden"});
  // An item in this state is not offered, and the other one is only a mark, so no row is left.
  items[1].state = PopupMenuItem::State::ExitKey;
  PopupAnswer answer;
  OpenPopupMenu(items, answer);
  // The status is there while the notice still stands: unlike the list, the notice does not hold
  // the caller.
  EXPECT_EQ(answer.status, Status::Unsupported);
  EXPECT_TRUE(Shows(u"No Valid File Available in the Selected File System"));
  // A notice: its one button goes back.
  EXPECT_FALSE(Shows(u"Cancel"));
  ClickText(u"Ok");
  EXPECT_FALSE(Shows(u"No Valid File Available in the Selected File System"));
}

TEST_F(ModalDialogs, TheProgressBoxShowsEachStepAndLeavesNoDialogRunning) {
  BootToSetup();
  void* box = nullptr;
  std::vector<Status> statuses;
  const auto step = [&](ProgressOperation operation, uint64_t percent, void** state) {
    // The step's parameters are captured by value, since they end with the step; the statuses and
    // the texts' outcome belong to the test.
    CallInSetup([&, operation, percent, state] {
      statuses.push_back(PostManager().ShowProgressBox(operation, u"Updating", u"Writing the image",
                                                       nullptr, percent, state, nullptr));
    });
  };
  step(ProgressOperation::Open, 0, &box);
  EXPECT_TRUE(Shows(u"Writing the image"));
  step(ProgressOperation::Update, 42, &box);
  EXPECT_TRUE(Shows(u"Progress: 42%"));
  Screenshot("progress_dialog");
  // The flag stays clear with the box on the screen, so setup is not held in a modal loop between
  // two steps.
  EXPECT_FALSE(toolkit::SharedState().modal_dialog);

  // Without a place for the box's pointer the call is refused, while the unknown operation 9 below
  // is accepted and does nothing visible here. That gives the third and fourth statuses of the
  // list at the end.
  step(ProgressOperation::Update, 50, nullptr);
  step(ProgressOperation{9}, 0, &box);
  EXPECT_FALSE(toolkit::SharedState().modal_dialog);
  step(ProgressOperation::Close, 100, &box);
  EXPECT_FALSE(Shows(u"Writing the image"));
  EXPECT_EQ(statuses, (std::vector{Status::Success, Status::Success, Status::Unsupported,
                                   Status::Success, Status::Success}));
}

// A driver's progress beyond the end shows a full bar, and a text that says no less.
TEST_F(ModalDialogs, TheProgressTextNeverSaysLessThanTheBar) {
  BootToSetup();
  void* box = nullptr;
  // No Open comes first: an update with an empty pointer brings the box up by itself.
  const auto update = [&](uint64_t percent) {
    CallInSetup([&, percent] {
      (void)PostManager().ShowProgressBox(ProgressOperation::Update, u"Updating", u"Writing",
                                          nullptr, percent, &box, nullptr);
    });
  };
  // A pixel near the right end of the bar, so its colour tells a full bar from a partly filled
  // one.
  const gfx::IntPoint bar_end{695, 465};
  update(100);
  ASSERT_TRUE(Shows(u"Progress: 100%"));
  const uint32_t full = firmware.display.At(bar_end.x, bar_end.y);
  // Values that would go wrong if cut to a byte: 256 would become 0 and 300 would become 44.
  for (const uint64_t percent : {256u, 300u, 100000u}) {
    update(percent);
    EXPECT_TRUE(Shows(u"Progress: 100%")) << percent;
    EXPECT_EQ(firmware.display.At(bar_end.x, bar_end.y), full) << percent;
  }
  Screenshot("progress_dialog_beyond_the_end");
  update(42);
  EXPECT_TRUE(Shows(u"Progress: 42%"));
  // Going back to 42 must empty the end of the bar again, which also shows that the pixel tells
  // the two states apart.
  EXPECT_NE(firmware.display.At(bar_end.x, bar_end.y), full);
  CallInSetup([&] {
    (void)PostManager().ShowProgressBox(ProgressOperation::Close, nullptr, nullptr, nullptr, 0,
                                        &box, nullptr);
  });
}

TEST_F(ModalDialogs, TheEditBoxCommitsTheTextOnOkOnly) {
  BootToSetup();
  for (const StringView button : {u"Ok", u"Cancel"}) {
    // Eight characters and the terminator; the call is told 8, so the terminator is not counted.
    char16_t buffer[9] = u"old";
    bool returned = false;
    CallInSetup([&] {
      engine::upcall::ShowEditBox(nullptr, StringId{}, StringId{}, buffer, 8);
      returned = true;
    });
    EXPECT_TRUE(Shows(u"Please input"));
    // Three characters of "old" are removed, then sixteen are typed, of which the first eight,
    // "new text", fit.
    for (int i = 0; i < 3; ++i) Press(kBackspace);
    Type(u"new text is long");
    if (button == u"Ok") Screenshot("edit_box");
    ClickText(button);
    // Stops the test if the box still runs, because the buffer it would write to ends with this
    // round.
    ASSERT_TRUE(returned);
    EXPECT_EQ(StringView{buffer}, button == u"Ok" ? u"new text" : u"old");
    EXPECT_FALSE(Shows(u"Please input"));
  }
}

}  // namespace
