// The message box: its questions, what their answers do, and boxes inside boxes.

#include "frontend/dialogs/message_box.h"

#include "engine/state.h"
#include "tests/frontend/dialog_test.h"
#include "toolkit/controls/shared_state.h"

namespace {

using MessageBox = DialogTest;
using frontend::ShowMessageBox;

// Drives a simulated firmware in setup by keys and clicks, and checks which message box stands on
// the screen and what its answer does. Boxes come up through setup's own keys and menu items, or
// through ShowMessageBox inside CallInSetup, which lets the test go on while the box still waits.
// An answer therefore reaches the test's variable only once a key or click has closed that box.
// Each test must boot to setup before it presses anything.
TEST_F(MessageBox, ShowsAQuestionAndCancelLeavesEverythingAsItWas) {
  BootToSetup();
  Press(Key::F2);
  EXPECT_TRUE(Shows(u"Load Previous Values?"));
  Screenshot("message_box_question");
  ClickText(u"Cancel");
  EXPECT_FALSE(Shows(u"Load Previous Values?"));
  EXPECT_TRUE(Shows(u"System Language"));
}

// The band is as tall as its texts, in the middle of the screen: the buttons stand just below the
// message, be it one line or the thirteen of the help. The help has only the button that means
// something.
TEST_F(MessageBox, TheBandFitsItsTextsAndTheHelpHasOnlyOk) {
  struct Case {
    Key key;
    StringView title;
    StringView message;
    int lines;
    bool asks;
  };
  const Case cases[] = {
      {Key::F2, u"Load Previous Values", u"Load Previous Values?", 1, true},
      {Key::F5, u"Load Optimized Defaults", u"Load Optimized Defaults?", 1, true},
      {Key::F1, u"General Help", u"ESC: Exit", 13, false},
  };
  constexpr int kLine = 18;
  // A gap of 24 below the message, then half of a button 35 tall; the integer division makes it 24
  // + 17 = 41.
  constexpr int kMessageToButtonMiddle = 24 + 35 / 2;
  BootToSetup();
  for (const Case& box : cases) {
    SCOPED_TRACE(fake::ToUtf8(box.title));
    Press(box.key);
    ASSERT_TRUE(Shows(box.message));
    // A message of several lines is one text: its middle.
    const int message = Locate(box.message).y;
    const int ok = Locate(u"Ok").y;
    // Half the message's height plus the gap: one line gives 9 + 41 = 50 pixels, the thirteen
    // lines of the help give 117 + 41 = 158. A band of fixed height would miss one of the two by
    // far more than the 12 allowed.
    EXPECT_NEAR(ok - message, box.lines * kLine / 2 + kMessageToButtonMiddle, 12);
    const int middle = static_cast<int>(firmware.display.Height()) / 2;
    EXPECT_NEAR((Locate(box.title).y + ok) / 2, middle, 20);
    EXPECT_EQ(Shows(u"Cancel"), box.asks);
    Screenshot(box.asks ? "message_box_fitted" : "message_box_help");
    ClickText(u"Ok");
    EXPECT_FALSE(Shows(box.message));
  }
}

TEST_F(MessageBox, ABoxInsideABoxAnswersOnlyItselfAndTheOuterOneComesBack) {
  BootToSetup();
  // Empty until the box's call returns, so an empty value means that the box still waits. The
  // lambdas write here by reference after the test has gone on, so both must outlive their boxes.
  std::optional<uint8_t> outer;
  std::optional<uint8_t> inner;
  CallInSetup([&] {
    outer = ShowMessageBox(String{u"Update"}, String{u"Do you really want to update BIOS?"},
                           MessageBoxType::YesNo);
  });
  EXPECT_TRUE(Shows(u"Yes"));
  CallInSetup([&] {
    inner = ShowMessageBox(String{u"Screen Capture"}, String{u"Image saved"}, MessageBoxType::Ok);
  });
  EXPECT_TRUE(Shows(u"Image saved"));
  EXPECT_FALSE(Shows(u"Yes"));
  EXPECT_FALSE(Shows(u"Cancel"));
  Screenshot("message_box_notice");

  Press(kEnter);
  EXPECT_EQ(inner, kAnswerOk);
  // Enter closed the inner box only. The outer call has not returned, and the modal flag must stay
  // set for it: were the inner box to clear the flag on its way out, setup would count as free
  // under an open question.
  EXPECT_EQ(outer, std::nullopt);
  EXPECT_TRUE(Shows(u"Do you really want to update BIOS?"));
  EXPECT_TRUE(toolkit::SharedState().modal_dialog);

  ClickText(u"No");
  EXPECT_EQ(outer, kAnswerCancel);
  EXPECT_FALSE(toolkit::SharedState().modal_dialog);
  EXPECT_TRUE(Shows(u"System Language"));
}

TEST_F(MessageBox, YesAndEscAnswerAsTheySay) {
  BootToSetup();
  for (const auto& [key, answer] : {std::pair{kEnter, kAnswerOk}, {u'\x1b', kAnswerCancel}}) {
    std::optional<uint8_t> answered;
    CallInSetup([&] {
      answered = ShowMessageBox(String{u"Question"}, String{u"Go on?"}, MessageBoxType::YesNo);
    });
    // The Esc row is known by its character but pressed as the key Key::Escape.
    if (key == kEnter) {
      Press(kEnter);
    } else {
      Press(Key::Escape);
    }
    EXPECT_EQ(answered, answer);
  }
}

TEST_F(MessageBox, ASaveThatIsRefusedKeepsTheUserInSetupWithTheEdits) {
  BootToSetup();
  ClickText(u"Advanced");
  ClickText(u"CPU Configuration");
  FocusRow(u"Virtualization");
  Press(u'-');
  ClickText(u"Exit");
  for (const StringView item : {u"Save Changes", u"Save Changes & Exit"}) {
    // Armed again in each round and before the click, so that each of the two saves meets a
    // failing write.
    firmware.faults.Fail("SetVariable", Status::DeviceError, 0, 1);
    ClickText(item);
    ClickText(u"Ok");
    EXPECT_TRUE(Shows(u"Submit error")) << fake::ToUtf8(item);
    // The first Ok agreed to the save; this one closes the error notice and must lead back to the
    // Exit page.
    ClickText(u"Ok");
    EXPECT_FALSE(WasReset()) << fake::ToUtf8(item);
    EXPECT_FALSE(engine::State().values_saved) << fake::ToUtf8(item);
    EXPECT_TRUE(Shows(u"Discard Changes & Exit")) << fake::ToUtf8(item);
  }
  ClickText(u"Advanced");
  EXPECT_EQ(ValueOf(u"Virtualization"), u"Disabled");
}

TEST_F(MessageBox, ExitWithoutSavingKeepsAResetOnlyAfterASave) {
  BootToSetup();
  ClickText(u"Advanced");
  ClickText(u"CPU Configuration");
  FocusRow(u"Virtualization");
  Press(u'-');
  ClickText(u"Exit");
  ClickText(u"Save Changes");
  ClickText(u"Ok");
  EXPECT_FALSE(Shows(u"Save configuration?"));
  // Set by hand, so the outcome does not hang on whether the edited item asks for a reset. The
  // values are already saved here, so leaving without saving must still carry the reset out.
  engine::State().reset_requested = true;

  ClickText(u"Discard Changes & Exit");
  EXPECT_TRUE(Shows(u"Quit without saving?"));
  ClickText(u"Ok");
  EXPECT_TRUE(WasReset());
}

}  // namespace

namespace {

TEST_F(MessageBox, FillsAScreenWhoseOnlyModeIsLarger) {
  // Must come before the boot, so that setup starts with this as its one mode.
  firmware.display.SetModes({{1280, 1024}});
  BootToSetup();
  Press(Key::F5);
  EXPECT_TRUE(Shows(u"Load Optimized Defaults?"));
  Screenshot("message_box_1280x1024");
  ClickText(u"Ok");
  EXPECT_FALSE(Shows(u"Load Optimized Defaults?"));
}

}  // namespace
