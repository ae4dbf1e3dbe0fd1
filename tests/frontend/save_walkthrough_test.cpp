// A user's way through the save: the list of changes before it, what it leaves in the change log,
// the clock set beside it, and setup asked for at power-on with either password.

#include <array>

#include "engine/state.h"
#include "platform/contains.h"
#include "tests/frontend/dialog_test.h"

namespace {

constexpr StringView kNoChanges = u"You have not made any changes to the BIOS settings.";

class SaveWalkthrough : public DialogTest {
 protected:
  // The lines of the save-and-reset list, as the screen shows them.
  std::vector<String> ShownTexts() const {
    std::vector<String> texts;
    for (const ScreenText& text : ReadScreenTexts()) texts.push_back(text.text);
    return texts;
  }

  void TurnVirtualizationOff() {
    ClickText(u"Advanced");
    ClickText(u"CPU Configuration");
    FocusRow(u"Virtualization");
    Press(u'-');
  }

  // Sets a password on the Security page through its dialog: no current one is asked for.
  void SetPassword(StringView row, StringView password) {
    ClickText(row);
    ASSERT_TRUE(Shows(u"Create New Password"));
    for (int field = 0; field < 2; ++field) {
      Type(password);
      Press(kEnter);
    }
    ClickText(u"Ok");
    ASSERT_FALSE(Shows(u"Create New Password"));
  }

  void ClearPassword(StringView row, StringView current) {
    ClickText(row);
    ASSERT_TRUE(Shows(u"Enter Current Password"));
    Type(current);
    Press(kEnter);
    ClickText(u"Ok");
    ASSERT_TRUE(Shows(u"Clear Old Password. Continue?"));
    ClickText(u"Ok");
  }

  static int SecondsOfDay(const efi::Time& time) {
    return time.hour * 3600 + time.minute * 60 + time.second;
  }
};

// Esc on the list goes back to the edits and writes nothing; the change stays and is listed again.
TEST_F(SaveWalkthrough, EscOnTheListSavesNothingAndLoadingPreviousValuesEmptiesIt) {
  BootToSetup();
  TurnVirtualizationOff();
  const String line = u"Virtualization [Enabled]->[Disabled]";
  Press(Key::F10);
  ASSERT_TRUE(Shows(line));
  Press(Key::Escape);
  EXPECT_FALSE(Shows(line));
  EXPECT_FALSE(WasReset());
  EXPECT_TRUE(StoredLogLines().empty());
  EXPECT_EQ(ValueOf(u"Virtualization"), u"Disabled");

  Press(Key::F10);
  EXPECT_TRUE(Shows(line));
  EXPECT_FALSE(Shows(kNoChanges));
  Press(Key::Escape);

  // Both the values of setup start and, on a board that still has them, the defaults take the
  // change back.
  for (const auto& [key, question] :
       {std::pair{Key::F2, StringView{u"Load Previous Values?"}},
        std::pair{Key::F5, StringView{u"Load Optimized Defaults?"}}}) {
    SCOPED_TRACE(fake::ToUtf8(question));
    FocusRow(u"Virtualization");
    if (ValueOf(u"Virtualization") == u"Enabled") Press(u'-');
    ASSERT_EQ(ValueOf(u"Virtualization"), u"Disabled");
    Press(key);
    ASSERT_TRUE(Shows(question));
    ClickText(u"Ok");
    EXPECT_EQ(ValueOf(u"Virtualization"), u"Enabled");
    Press(Key::F10);
    EXPECT_TRUE(Shows(kNoChanges)) << Describe(ReadScreenTexts());
    EXPECT_FALSE(Shows(line));
    Press(Key::Escape);
  }
  Press(Key::F10);
  ClickText(u"Ok");
  ASSERT_TRUE(WasReset());
  EXPECT_TRUE(StoredLogLines().empty());
}

// One change of each kind of question is listed with its old and new text. A switch's row shows
// both of its words, so for it the two texts are only seen to differ.
TEST_F(SaveWalkthrough, EachKindOfQuestionIsListedWithItsOldAndNewText) {
  struct Case {
    StringView page;
    StringView prompt;
    std::function<void()> edit;
    bool row_shows_the_value;
  } cases[] = {
      {u"Main", u"Asset Tag",
       [this] {
         Type(u"RACK7");
         Press(kEnter);
       },
       true},
      {u"Boot", u"POST Delay (seconds)",
       [this] {
         Press(kBackspace);
         Type(u"12");
         Press(kEnter);
       },
       true},
      {u"Boot", u"Num Lock at Boot", [this] { Press(kEnter); }, false},
  };
  BootToSetup();
  std::vector<std::pair<String, String>> shown;  // Prompt and value texts of each row.
  for (const Case& c : cases) {
    ClickText(c.page);
    FocusRow(c.prompt);
    // An empty text field has no value text of its own to read.
    const String before = c.prompt == u"Asset Tag" ? String{} : ValueOf(c.prompt);
    c.edit();
    if (c.row_shows_the_value) ASSERT_NE(before, ValueOf(c.prompt)) << fake::ToUtf8(c.prompt);
    shown.emplace_back(before, ValueOf(c.prompt));
  }
  Press(Key::F10);
  std::vector<String> lines;
  for (size_t i = 0; i < std::size(cases); ++i) {
    const String head = String(cases[i].prompt) + u" [";
    String found;
    for (const String& text : ShownTexts()) {
      if (text.starts_with(head)) found = text;
    }
    ASSERT_FALSE(found.empty()) << fake::ToUtf8(head) << "\n" << Describe(ReadScreenTexts());
    const size_t arrow = found.find(u"]->[");
    ASSERT_NE(arrow, String::npos) << fake::ToUtf8(found);
    ASSERT_TRUE(found.ends_with(u"]")) << fake::ToUtf8(found);
    const String old_text = found.substr(head.size(), arrow - head.size());
    const String new_text = found.substr(arrow + 4, found.size() - arrow - 5);
    EXPECT_NE(old_text, new_text) << fake::ToUtf8(found);
    if (cases[i].row_shows_the_value) {
      EXPECT_EQ(old_text, shown[i].first) << fake::ToUtf8(found);
      EXPECT_EQ(new_text, shown[i].second) << fake::ToUtf8(found);
    }
    lines.push_back(found);
  }
  ClickText(u"Ok");
  ASSERT_TRUE(WasReset());
  const std::vector<String> logged = StoredLogLines();
  ASSERT_EQ(logged.size(), 1 + lines.size());
  for (const String& line : lines) EXPECT_TRUE(Contains(logged, line)) << fake::ToUtf8(line);
}

// The language picked is listed, in the words of the language now shown.
TEST_F(SaveWalkthrough, TheLanguagePickedIsListedAndLogged) {
  BootToSetup();
  FocusRow(u"System Language");
  Press(kEnter);
  ClickText(u"Deutsch");
  ASSERT_TRUE(Shows(u"Systemsprache"));
  Press(Key::F10);
  const String line = u"Systemsprache [English]->[Deutsch]";
  EXPECT_TRUE(Shows(line)) << Describe(ReadScreenTexts());
  Press(kEnter);
  ASSERT_TRUE(WasReset());
  EXPECT_TRUE(Contains(StoredLogLines(), line));
}

// Changing a password that is set is written by the save, so the list does not claim that nothing
// changed.
TEST_F(SaveWalkthrough, AChangedPasswordIsNotANoChange) {
  StoreEngineVariable({}, u"admin");
  PowerOn();
  Press(Key::Delete);
  ASSERT_TRUE(firmware.console.Shows(u"Enter Password")) << firmware.console.Dump();
  Type(u"admin\r");
  ASSERT_TRUE(RunUntil([] { return !ReadScreenTexts().empty(); })) << firmware.console.Dump();
  Settle();
  ClickText(u"Security");
  ClickText(u"Administrator Password");
  ASSERT_TRUE(Shows(u"Enter Current Password"));
  for (const StringView typed : {u"admin", u"Qwerty7", u"Qwerty7"}) {
    Type(typed);
    Press(kEnter);
  }
  ClickText(u"Ok");
  ASSERT_FALSE(Shows(u"Enter Current Password"));
  Press(Key::F10);
  EXPECT_FALSE(Shows(kNoChanges)) << Describe(ReadScreenTexts());
  EXPECT_FALSE(Shows(u"Qwerty")) << Describe(ReadScreenTexts());
  EXPECT_FALSE(Shows(u"QWERTY")) << Describe(ReadScreenTexts());
}

// Passwords set are named by their state alone: nothing of what was typed reaches the list, the
// log or the debug output.
TEST_F(SaveWalkthrough, PasswordsSetAreListedAndLoggedWithoutTheirText) {
  BootToSetup();
  ClickText(u"Security");
  SetPassword(u"Administrator Password", u"Qwerty7");
  SetPassword(u"User Password", u"Zxcvb5");
  Press(Key::F10);
  const String lines[] = {
      u"Administrator Password [Not Installed]->[Installed]",
      u"User Password [Not Installed]->[Installed]",
  };
  for (const String& line : lines) EXPECT_TRUE(Shows(line)) << fake::ToUtf8(line);
  const auto has_password = [](StringView text) {
    String upper(text);
    for (char16_t& c : upper) {
      if (c >= u'a' && c <= u'z') c = char16_t(c - u'a' + u'A');
    }
    return upper.contains(u"QWERTY") || upper.contains(u"ZXCVB");
  };
  for (const String& text : ShownTexts()) EXPECT_FALSE(has_password(text)) << fake::ToUtf8(text);

  ClickText(u"Ok");
  ASSERT_TRUE(WasReset());
  const std::vector<String> logged = StoredLogLines();
  ASSERT_EQ(logged.size(), 1 + std::size(lines));
  for (const String& line : lines) EXPECT_TRUE(Contains(logged, line)) << fake::ToUtf8(line);
  for (const String& line : logged) EXPECT_FALSE(has_password(line)) << fake::ToUtf8(line);
  String debug;
  for (const char c : firmware.debug_log) debug.push_back(char16_t(uint8_t(c)));
  EXPECT_FALSE(has_password(debug));
}

// A user password cleared is listed as the administrator's is.
TEST_F(SaveWalkthrough, AClearedUserPasswordIsListed) {
  StoreEngineVariable(u"user", u"admin");
  PowerOn();
  Type(u"admin\r");
  Press(Key::Delete);
  ASSERT_TRUE(RunUntil([] { return !ReadScreenTexts().empty(); })) << firmware.console.Dump();
  Settle();
  ClickText(u"Security");
  ClearPassword(u"User Password", u"user");
  Press(Key::F10);
  const String line = u"User Password [Installed]->[Not Installed]";
  EXPECT_TRUE(Shows(line)) << Describe(ReadScreenTexts());
  ClickText(u"Ok");
  ASSERT_TRUE(WasReset());
  EXPECT_TRUE(Contains(StoredLogLines(), line));
}

// The boot order changed in the advanced mode's own rows is listed as the one dragged in Lumo is.
TEST_F(SaveWalkthrough, TheBootOrderPickedOnTheBootPageIsListed) {
  BootToSetup();
  ClickText(u"Boot");
  const String disk = u"UEFI: Hard Drive (64MB)";
  const String stick = u"UEFI: USB Drive (64MB)";
  ASSERT_EQ(ValueOf(u"Boot Option #1"), disk);
  FocusRow(u"Boot Option #1");
  Press(kEnter);
  Press(Key::Down);
  Press(kEnter);
  ASSERT_EQ(ValueOf(u"Boot Option #1"), stick) << Describe(ReadScreenTexts());
  Press(Key::F10);
  const String line = u"Boot Option #1 [" + disk + u"]->[" + stick + u"]";
  EXPECT_TRUE(Shows(line)) << Describe(ReadScreenTexts());
  EXPECT_FALSE(Shows(kNoChanges));
  ClickText(u"Ok");
  ASSERT_TRUE(WasReset());
  EXPECT_TRUE(Contains(StoredLogLines(), line));
}

// The order dragged in Lumo and dragged back is no change.
TEST_F(SaveWalkthrough, ABootOrderDraggedBackInLumoIsNoChange) {
  BootToSetup();
  Press(Key::F7);
  const String disk = u"UEFI: Hard Drive (64MB)";
  const String stick = u"UEFI: USB Drive (64MB)";
  gfx::IntPoint from = Locate(disk);
  Drag(from, {from.x, Locate(stick).y + 8});
  Settle();
  from = Locate(disk);
  Drag(from, {from.x, Locate(stick).y - 8});
  Settle();
  ASSERT_LT(Locate(disk).y, Locate(stick).y);
  Press(Key::F10);
  EXPECT_TRUE(Shows(kNoChanges)) << Describe(ReadScreenTexts());
}

// The dialog follows the clock while nothing is typed; Save and Cancel then leave the clock where
// it has run to, and what was typed is set while the other half goes on.
TEST_F(SaveWalkthrough, TheClockKeepsRunningInWhatWasNotTyped) {
  const efi::Time start{2026, 4, 15, 10, 0, 0};
  struct Case {
    const char* name;
    StringView shown;  // The field typed into, if any.
    StringView typed;
    bool save;
  } cases[] = {
      {"nothing typed, saved", {}, {}, true},
      {"nothing typed, cancelled", {}, {}, false},
      {"the hour typed, saved", u"10", u"11", true},
      {"the year typed, cancelled", u"2026", u"2030", false},
  };
  BootToSetup();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetClock(start);
    RunFor(Seconds(1));
    Settle();
    ClickText(u"10:00");
    ASSERT_TRUE(Shows(u"System Date & Time setting"));
    if (!c.shown.empty()) Retype(c.shown, c.typed);
    RunFor(Seconds(30));
    Settle();
    if (c.save) {
      ClickText(u"Save");
    } else {
      Press(Key::Escape);
    }
    ASSERT_FALSE(Shows(u"System Date & Time setting"));
    const efi::Time now = Clock();
    EXPECT_EQ((std::array{int{now.year}, int{now.month}, int{now.day}}), (std::array{2026, 4, 15}));
    if (c.typed == u"11") {
      EXPECT_EQ(now.hour, 11);
    } else {
      EXPECT_GE(SecondsOfDay(now), 10 * 3600 + 30)
          << int{now.hour} << ":" << int{now.minute} << ":" << int{now.second};
      EXPECT_LT(SecondsOfDay(now), 10 * 3600 + 120);
    }
  }
}

TEST_F(SaveWalkthrough, DateAndTimeTypedTogetherAreBothSet) {
  SetClock({2026, 4, 15, 10, 0, 0});
  BootToSetup();
  ClickText(u"10:00");
  Retype(u"2026", u"2028");
  Retype(u"10", u"7");
  RunFor(Seconds(30));
  Settle();
  ClickText(u"Save");
  const efi::Time now = Clock();
  EXPECT_EQ((std::array{int{now.year}, int{now.month}, int{now.day}, int{now.hour}}),
            (std::array{2028, 4, 15, 7}));
}

// With both passwords set, the user password at the boot prompt boots: setup asked for with either
// of its keys is refused in words first, and the boot goes on once they are read.
class SetupKeyAtTheUserLevel : public SaveWalkthrough,
                               public testing::WithParamInterface<efi::ScanCode> {};

TEST_P(SetupKeyAtTheUserLevel, IsRefusedInWordsAndTheBootGoesOn) {
  StoreEngineVariable(u"user", u"admin");
  PowerOn();
  ASSERT_TRUE(firmware.console.Shows(u"Enter Password")) << firmware.console.Dump();
  Type(u"user\r");
  ASSERT_FALSE(firmware.console.Shows(u"Enter Password")) << firmware.console.Dump();
  Press(GetParam());
  // The box wraps its words, so they are looked for one line at a time.
  const auto told = [this] {
    return firmware.console.Shows(u"Setup cannot be entered") && firmware.console.Shows(u"user");
  };
  ASSERT_TRUE(RunUntil(told)) << firmware.console.Dump();
  EXPECT_TRUE(booted.empty());
  EXPECT_TRUE(ReadScreenTexts().empty());
  Press(kEnter);
  ASSERT_TRUE(RunUntil([this] { return !booted.empty(); })) << firmware.console.Dump();
  EXPECT_EQ(booted.front(), disk->Path());
  EXPECT_TRUE(ReadScreenTexts().empty());
}

INSTANTIATE_TEST_SUITE_P(Keys, SetupKeyAtTheUserLevel,
                         testing::Values(efi::ScanCode::Delete, efi::ScanCode::F2),
                         [](const testing::TestParamInfo<efi::ScanCode>& info) {
                           return info.param == efi::ScanCode::Delete ? "Delete" : "F2";
                         });

TEST_F(SaveWalkthrough, AtPowerOnTheAdministratorPasswordOpensSetup) {
  StoreEngineVariable(u"user", u"admin");
  PowerOn();
  ASSERT_TRUE(firmware.console.Shows(u"Enter Password")) << firmware.console.Dump();
  Type(u"admin\r");
  Press(Key::F2);
  ASSERT_TRUE(RunUntil([] { return !ReadScreenTexts().empty(); })) << firmware.console.Dump();
  Settle();
  EXPECT_TRUE(booted.empty());
  EXPECT_EQ(engine::State().password_access_level, engine::AccessLevel::Administrator);
}

}  // namespace
