// Editing the questions of a setup page, and what the edits do to the other rows at once.

#include "engine/state.h"
#include "platform/firmware.h"
#include "tests/frontend/setup_fixture.h"

namespace {

using toolkit::ControlState;

// Adds to the setup fixture a way to read a question's number behind its row, so that a test can
// check the value as well as the text that ValueOf gives.
class Editing : public SetupTest {
 protected:
  // A prompt without a row gives all ones, not 0, so a missing row cannot pass for a choice or
  // switch whose number is 0.
  uint64_t Cached(StringView prompt) const {
    const frontend::ElementNode* row = Row(prompt);
    return row ? frontend::ReadQuestionNumber(frontend::QuestionRow::Of(*row)->question().control)
               : ~uint64_t{0};
  }
};

TEST_F(Editing, AChoiceChangesByKeyboardAndByMouseAndItsConditionsFollowAtOnce) {
  BootToSetup();
  Open(u"Advanced", {u"SATA Configuration"});
  // The starting state has to be checked, or the Disabled below could not be put down to the edit.
  EXPECT_EQ(RowState(u"Hot Plug"), ControlState::Normal);

  FocusRow(u"SATA Mode");
  Press(kEnter);
  // One step down the opened list goes from AHCI, number 0, to RAID, number 1.
  Press(Key::Down);
  Press(kEnter);
  EXPECT_EQ(ValueOf(u"SATA Mode"), u"RAID");
  EXPECT_EQ(Cached(u"SATA Mode"), 1);
  EXPECT_EQ(RowState(u"Hot Plug"), ControlState::Disabled);
  EXPECT_TRUE(FocusIsOn(u"SATA Mode"));

  // The first click lands on the value shown in the row and opens its list; the second picks the
  // entry.
  ClickText(u"RAID");
  ClickText(u"AHCI");
  EXPECT_EQ(ValueOf(u"SATA Mode"), u"AHCI");
  EXPECT_EQ(Cached(u"SATA Mode"), 0);
  EXPECT_EQ(RowState(u"Hot Plug"), ControlState::Normal);

  // The rows under a switched-off controller go, and come back with it.
  FocusRowFromTop(u"SATA Controller");
  Press(kEnter);
  Press(Key::Up);
  Press(kEnter);
  EXPECT_EQ(ValueOf(u"SATA Controller"), u"Disabled");
  // Here the dependent rows leave the page, while RAID above only disabled Hot Plug and kept its
  // row.
  EXPECT_FALSE(Shows(u"SATA Mode"));
  EXPECT_FALSE(Shows(u"Hot Plug"));
  Screenshot("editing_sata_off");
  ClickText(u"Disabled");
  ClickText(u"Enabled");
  EXPECT_TRUE(Shows(u"SATA Mode"));
  EXPECT_TRUE(Shows(u"Hot Plug"));
  // These ask for a reset of the machine once they are saved.
  EXPECT_TRUE(engine::State().reset_requested);
}

TEST_F(Editing, ASwitchTogglesByMouseAndByKeyboardAndShowsWhatItHides) {
  BootToSetup();
  Open(u"Advanced", {u"Onboard Devices"});
  EXPECT_TRUE(Shows(u"I/O Address (hex)"));
  EXPECT_EQ(RowState(u"Network Stack"), ControlState::Normal);

  const gfx::IntPoint serial = Locate(u"Serial Port");
  // Only y comes from the label. The two fixed x positions fall on the two sides of the switch:
  // 691 turns it off, 597 on.
  Click({691, serial.y});
  EXPECT_EQ(Cached(u"Serial Port"), 0);
  EXPECT_FALSE(Shows(u"I/O Address (hex)"));
  Click({597, serial.y});
  EXPECT_EQ(Cached(u"Serial Port"), 1);
  EXPECT_TRUE(Shows(u"I/O Address (hex)"));

  FocusRowFromTop(u"LAN Controller");
  // Enter flips a switch in place, with no list to confirm, so each press is a whole edit.
  Press(kEnter);
  EXPECT_EQ(Cached(u"LAN Controller"), 0);
  EXPECT_EQ(RowState(u"Network Stack"), ControlState::Disabled);
  Press(kEnter);
  EXPECT_EQ(Cached(u"LAN Controller"), 1);
  EXPECT_EQ(RowState(u"Network Stack"), ControlState::Normal);
}

TEST_F(Editing, NumbersAndTextsAreTypedAndConfirmedWithEnter) {
  BootToSetup();
  Open(u"Advanced", {u"Onboard Devices"});
  FocusRow(u"I/O Address (hex)");
  // Typing adds to what the field holds, so its three old digits go first.
  for (int i = 0; i < 3; ++i) Press(kBackspace);
  Type(u"2F8");
  Press(kEnter);
  // The typed digits are read as hexadecimal here, giving 760, while the 12 typed for the POST
  // delay below is decimal.
  EXPECT_EQ(Cached(u"I/O Address (hex)"), 0x2F8);
  EXPECT_EQ(ValueOf(u"I/O Address (hex)"), u"2F8");

  Open(u"Boot");
  FocusRow(u"POST Delay (seconds)");
  Press(kBackspace);
  Type(u"12");
  Press(kEnter);
  EXPECT_EQ(Cached(u"POST Delay (seconds)"), 12);

  Open(u"Main");
  FocusRow(u"Asset Tag");
  Type(u"RACK7");
  Press(kEnter);
  EXPECT_EQ(ValueOf(u"Asset Tag"), u"RACK7");
  const frontend::ElementNode* row = Row(u"Asset Tag");
  // Stops the test here, before a null row would be dereferenced.
  ASSERT_TRUE(row);
  const ByteVector stored =
      frontend::ReadQuestionBytes(frontend::QuestionRow::Of(*row)->question().control);
  // The text is stored as UTF-16, so its five characters take the first ten bytes; what follows
  // them is not compared.
  EXPECT_EQ(String(reinterpret_cast<const char16_t*>(stored.data()), 5), u"RACK7");
  Screenshot("editing_main_after_typing");
}

}  // namespace

namespace {

TEST_F(Editing, TheDateAndTimeArePickedAndSetInTheClock) {
  BootToSetup();
  FocusRow(u"System Date");
  Press(kEnter);
  Screenshot("editing_date_picker_open");
  // Up adds one to the focused field and Right goes to the next, so 03/15 becomes 04/16 with a
  // single Enter to set both.
  Press(Key::Up);
  Press(Key::Right);
  Press(Key::Up);
  Press(kEnter);
  efi::Time now{};
  ASSERT_EQ(RuntimeServices().GetTime(&now, nullptr), Status::Success);
  EXPECT_EQ(now.month, 4);
  EXPECT_EQ(now.day, 16);
  EXPECT_EQ(ValueOf(u"System Date"), u"04/16/2026");

  FocusRow(u"System Time");
  Press(kEnter);
  Press(Key::Down);
  // Escape drops the 8 picked and keeps the focus on the row. The next Enter opens the picker from
  // the clock's 9 again, so one Down gives 8, not 7.
  Press(Key::Escape);
  ASSERT_EQ(RuntimeServices().GetTime(&now, nullptr), Status::Success);
  EXPECT_EQ(now.hour, 9);
  Press(kEnter);
  Press(Key::Down);
  Press(kEnter);
  ASSERT_EQ(RuntimeServices().GetTime(&now, nullptr), Status::Success);
  EXPECT_EQ(now.hour, 8);
}

// The picker shows the clock as it was when it opened; the time that it does not set keeps
// running meanwhile.
TEST_F(Editing, SettingTheDateLeavesTheTimeRunning) {
  BootToSetup();
  efi::Time before{};
  ASSERT_EQ(RuntimeServices().GetTime(&before, nullptr), Status::Success);
  FocusRow(u"System Date");
  Press(kEnter);
  Press(Key::Up);
  // If the picker wrote back the time it opened with, these 30 seconds would be lost and the last
  // check would fail.
  RunFor(Seconds(30));
  Press(kEnter);
  efi::Time now{};
  ASSERT_EQ(RuntimeServices().GetTime(&now, nullptr), Status::Success);
  EXPECT_EQ(now.day, before.day + 1);
  // Seconds since midnight, so 09:00:30 is 32430. The comparison holds as long as the test does
  // not run past midnight.
  const auto seconds = [](const efi::Time& time) {
    return (time.hour * 60 + time.minute) * 60 + time.second;
  };
  EXPECT_GE(seconds(now), seconds(before) + 30);
}

TEST_F(Editing, AnotherLanguageShowsAtOnceInEveryPartOfTheFrame) {
  BootToSetup();
  FocusRow(u"System Language");
  Press(kEnter);
  ClickText(u"Deutsch");
  EXPECT_TRUE(Shows(u"Systemsprache"));
  EXPECT_TRUE(Shows(u"Tastenkürzel"));
  EXPECT_TRUE(Shows(u"Hardware-Monitor"));
  EXPECT_FALSE(Shows(u"Hot Keys"));
  // The focus stays with the question although its prompt, by which the test finds it, has
  // changed.
  EXPECT_TRUE(FocusIsOn(u"Systemsprache"));
  EXPECT_TRUE(Shows(u"Sprache des Setups und der Startmeldungen wählen."));
  Screenshot("advanced_frame_de_DE_main");
  ClickText(u"Erweitert");
  ClickText(u"CPU-Konfiguration");
  Screenshot("advanced_frame_de_DE_cpu");

  ClickText(u"Erweitert");
  ClickText(u"Übersicht");
  FocusRow(u"Systemsprache");
  Press(kEnter);
  ClickText(u"日本語");
  EXPECT_TRUE(Shows(u"システム言語"));
  EXPECT_TRUE(Shows(u"ホットキー"));
  Screenshot("advanced_frame_ja_JP_main");
  // The tab goes back to the sub-page that it showed last.
  ClickText(u"詳細");
  // The sub-page was opened in German, yet its path is shown in Japanese. The doubled backslash is
  // a single one on the screen.
  EXPECT_TRUE(Shows(u"詳細\\CPU 設定"));
  Screenshot("advanced_frame_ja_JP_cpu");
}

TEST_F(Editing, FieldsAndPickersWorkByMouseToo) {
  BootToSetup();
  const gfx::IntPoint tag = Locate(u"Asset Tag");
  Click({675, tag.y});
  Type(u"DESK");
  Press(kEnter);
  EXPECT_EQ(ValueOf(u"Asset Tag"), u"DESK");

  // A click chooses the picker, which Enter opens; its buttons then take clicks.
  Click(Locate(u"03/15/2026"));
  Press(kEnter);
  // The position is kept for the second picker below, where the month reads 04 and a search for 03
  // would not find it.
  const gfx::IntPoint month = Locate(u"03");
  // The button 24 pixels above the number raises it by one.
  Click({month.x, month.y - 24});
  ClickText(u"Set");
  efi::Time now{};
  ASSERT_EQ(RuntimeServices().GetTime(&now, nullptr), Status::Success);
  EXPECT_EQ(now.month, 4);
  EXPECT_EQ(ValueOf(u"System Date"), u"04/15/2026");

  // Cancel leaves the clock as it is.
  Click(Locate(u"04/15/2026"));
  Press(kEnter);
  Click({month.x, month.y - 24});
  ClickText(u"Cancel");
  ASSERT_EQ(RuntimeServices().GetTime(&now, nullptr), Status::Success);
  // The click had raised the month to 5 in the picker only.
  EXPECT_EQ(now.month, 4);
}

}  // namespace

namespace {

TEST_F(Editing, APasswordIsSetThroughItsDialog) {
  BootToSetup();
  Open(u"Main", {u"Security"});
  EXPECT_EQ(ValueOf(u"Administrator Password Status"), u"Not Installed");
  ClickText(u"Administrator Password");
  // Without the dialog the keys below would go to the page, so the test ends here if it did not
  // open.
  ASSERT_TRUE(Shows(u"Create New Password"));
  Type(u"secret1");
  // Tab goes to the second field, which takes the same password again.
  Press(kTab);
  Type(u"secret1");
  // Enter goes on to Ok, which a second Enter presses.
  Press(kEnter);
  Press(kEnter);
  // The frame is back only once the dialog has closed; on a failure the texts on the screen tell
  // what stood there instead.
  EXPECT_TRUE(AdvancedFrameShown()) << Describe(ReadScreenTexts());
  // The status row follows at once.
  EXPECT_EQ(ValueOf(u"Administrator Password Status"), u"Installed");
  EXPECT_TRUE(FocusIsOn(u"Administrator Password"));
}

}  // namespace
