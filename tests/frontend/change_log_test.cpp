// The list of changes before a save, the change log it writes, and the values' texts.

#include "frontend/dialogs/change_log.h"

#include <string>

#include "engine/state.h"
#include "platform/contains.h"
#include "platform/protocols/guids.h"
#include "platform/variable.h"
#include "tests/frontend/dialog_test.h"

namespace {

using ChangeLog = DialogTest;

TEST_F(ChangeLog, ARefusedSaveStaysInSetupAndLogsOnlyTheSaveThatWorked) {
  BootToSetup();
  ClickText(u"Advanced");
  ClickText(u"CPU Configuration");
  FocusRow(u"Virtualization");
  Press(u'-');
  const String line = u"Virtualization [Enabled]->[Disabled]";

  Press(Key::F10);
  EXPECT_TRUE(Shows(line));
  Screenshot("save_and_reset");
  firmware.faults.Fail("SetVariable", Status::DeviceError, 0, 1);
  ClickText(u"Ok");
  EXPECT_FALSE(WasReset());
  // The user is told, in a box of its own, before coming back to the edits.
  EXPECT_TRUE(Shows(u"Submit error"));
  EXPECT_TRUE(Shows(u"Some settings were not taken."));
  Screenshot("save_refused");
  Press(kEnter);
  EXPECT_FALSE(Shows(u"Submit error"));
  EXPECT_FALSE(Shows(line));
  EXPECT_TRUE(Shows(u"CPU Configuration"));
  EXPECT_EQ(ValueOf(u"Virtualization"), u"Disabled");
  EXPECT_TRUE(StoredLogLines().empty());

  Press(Key::F10);
  ClickText(u"Ok");
  ASSERT_TRUE(WasReset());
  const std::vector<String> lines = StoredLogLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].size(), std::string_view{"[2026/03/15 09:30:00]"}.size())
      << fake::ToUtf8(lines[0]);
  EXPECT_EQ(lines[1], line);
}

TEST_F(ChangeLog, AChangeTakenBackIsNeitherListedNorLogged) {
  BootToSetup();
  ClickText(u"Advanced");
  ClickText(u"CPU Configuration");
  FocusRow(u"Virtualization");
  Press(u'-');
  Press(u'+');
  Press(Key::F10);
  EXPECT_TRUE(Shows(u"You have not made any changes to the BIOS settings."));
  ClickText(u"Ok");
  ASSERT_TRUE(WasReset());
  EXPECT_TRUE(StoredLogLines().empty());
}

// The list has the focus when it opens; Enter there answers the question as Ok does, while a click
// on a line only marks it.
TEST_F(ChangeLog, EnterInTheListSavesAndAClickOnALineDoesNot) {
  BootToSetup();
  ClickText(u"Advanced");
  ClickText(u"CPU Configuration");
  FocusRow(u"Virtualization");
  Press(u'-');
  Press(Key::F10);
  const String line = u"Virtualization [Enabled]->[Disabled]";
  ClickText(line);
  EXPECT_FALSE(WasReset());
  EXPECT_TRUE(Shows(line));
  Press(Key::Down);
  Press(kEnter);
  ASSERT_TRUE(WasReset());
  EXPECT_EQ(StoredLogLines().back(), line);
}

// Here, with nothing to save, Enter closes the list as its one button does.
TEST_F(ChangeLog, EnterClosesTheLastModifiedList) {
  BootToSetup();
  ClickText(u"Last Modified");
  ASSERT_TRUE(Shows(u"You have not made any changes to the BIOS settings."));
  Press(kEnter);
  EXPECT_FALSE(Shows(u"You have not made any changes to the BIOS settings."));
  EXPECT_TRUE(Shows(u"System Language"));
  EXPECT_FALSE(WasReset());
}

TEST_F(ChangeLog, LastModifiedShowsTheStoredLog) {
  const String log = String{u"[2026/01/02 03:04:05]"} + u'\0' + u"POST Delay [3]->[5]" + u'\0';
  ASSERT_EQ(SetVariable(u"BiosEventLog", kFrontEndVariableGuid, kVariableStored, ElementBytes(log)),
            Status::Success);
  BootToSetup();
  ClickText(u"Last Modified");
  EXPECT_TRUE(Shows(u"[2026/01/02 03:04:05]"));
  EXPECT_TRUE(Shows(u"POST Delay [3]->[5]"));
  Screenshot("last_modified");
  Press(Key::Escape);
  EXPECT_FALSE(Shows(u"POST Delay [3]->[5]"));
}

// A long log is listed whole: the last of 300 lines can be reached.
TEST_F(ChangeLog, LastModifiedListsEveryLineOfALongLog) {
  String log;
  for (int line = 1; line <= 300; ++line) {
    for (const char c : "Fan Step [" + std::to_string(line) + "]->[0]") log.push_back(c);
    log.push_back(u'\0');
  }
  ASSERT_EQ(SetVariable(u"BiosEventLog", kFrontEndVariableGuid, kVariableStored, ElementBytes(log)),
            Status::Success);
  BootToSetup();
  ClickText(u"Last Modified");
  EXPECT_TRUE(Shows(u"Fan Step [1]->[0]"));
  Press(Key::End);
  EXPECT_TRUE(Shows(u"Fan Step [300]->[0]"));
  EXPECT_FALSE(Shows(u"Fan Step [1]->[0]"));
}

// What a save writes beside the page questions is listed as they are: the boot order dragged in
// Lumo mode, the language, and a password cleared, which shows only whether one is set.
TEST_F(ChangeLog, TheBootOrderTheLanguageAndAClearedPasswordAreListedAndLogged) {
  SetLanguage("de-DE");
  StoreEngineVariable({}, u"admin");
  PowerOn();
  Press(Key::Delete);
  ASSERT_TRUE(firmware.console.Shows(u"Kennwort eingeben")) << firmware.console.Dump();
  Type(u"admin\r");
  ASSERT_TRUE(RunUntil([] { return !ReadScreenTexts().empty(); }));
  Settle();

  FocusRow(u"Systemsprache");
  Press(kEnter);
  ClickText(u"English");
  ClickText(u"Security");
  ClickText(u"Administrator Password");
  ASSERT_TRUE(Shows(u"Enter Current Password"));
  Type(u"admin");
  Press(kEnter);
  ClickText(u"Ok");
  ASSERT_TRUE(Shows(u"Clear Old Password. Continue?"));
  ClickText(u"Ok");
  ASSERT_EQ(ValueOf(u"Administrator Password Status"), u"Not Installed");

  Press(Key::F7);
  const String disk = u"UEFI: Hard Drive (64MB)";
  const String stick = u"UEFI: USB Drive (64MB)";
  const gfx::IntPoint from = Locate(disk);
  Drag(from, {from.x, Locate(stick).y + 8});
  Settle();
  Press(Key::F10);
  const String lines[] = {
      u"System Language [Deutsch]->[English]",
      u"Administrator Password [Installed]->[Not Installed]",
      u"Boot Option #1 [" + disk + u"]->[" + stick + u"]",
      u"Boot Option #2 [" + stick + u"]->[" + disk + u"]",
  };
  for (const String& line : lines) EXPECT_TRUE(Shows(line)) << fake::ToUtf8(line);
  EXPECT_FALSE(Shows(u"You have not made any changes to the BIOS settings."));
  Screenshot("save_and_reset_boot_language_password");

  ClickText(u"Ok");
  ASSERT_TRUE(WasReset());
  const std::vector<String> logged = StoredLogLines();
  ASSERT_EQ(logged.size(), 1 + std::size(lines));
  for (const String& line : lines) EXPECT_TRUE(Contains(logged, line)) << fake::ToUtf8(line);
  // Nothing of the password itself.
  for (const String& line : logged) EXPECT_FALSE(line.contains(u"ADMIN")) << fake::ToUtf8(line);
}

TEST_F(ChangeLog, NumbersKeepTheirQuestionsWidthAndSign) {
  BootToSetup();
  const auto bytes = [](std::initializer_list<uint8_t> list) { return ByteVector(list); };
  struct Case {
    StringView prompt;
    ByteVector value;
    StringView text;
  } cases[] = {
      {u"Sensor Offset (°C)", bytes({0xFF}), u"-1"},
      {u"Sensor Offset (°C)", bytes({0x14}), u"20"},
      {u"I/O Address (hex)", bytes({0xF8, 0x03}), u"3f8"},
      {u"POST Delay (seconds)", bytes({0xFF, 0xFF}), u"65535"},
  };
  for (const Case& test : cases) {
    EXPECT_EQ(frontend::FormatNumericValue(Question(test.prompt), test.value), test.text)
        << fake::ToUtf8(test.prompt);
  }
}

}  // namespace
