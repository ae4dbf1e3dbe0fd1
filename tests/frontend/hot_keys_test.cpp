// The function keys of the graphical setup.

#include "frontend/screens/lumo_page.h"
#include "tests/frontend/setup_fixture.h"

namespace {

class HotKeys : public SetupTest {
 protected:
  void SetUp() override {
    BootToSetup();
    log_start_ = firmware.debug_log.size();
  }

  // What the key opened: a window of its own, or one that others are still building.
  bool OpenedSomething() {
    const bool stub = firmware.debug_log.find("is not built yet", log_start_) != std::string::npos;
    log_start_ = firmware.debug_log.size();
    return stub || !AdvancedFrameShown();
  }

  size_t log_start_ = 0;
};

TEST_F(HotKeys, AKeyWithAModifierMatchesNoRowAndF11DoesNothing) {
  constexpr uint32_t kAlt = efi::kShiftStateValid | efi::kLeftAltPressed;
  const std::pair<Key, uint32_t> ignored[] = {{Key::F10, kShift},   {Key::F1, kControl},
                                              {Key::F5, kAlt},      {Key::F3, kShift},
                                              {Key::F12, kControl}, {Key::F11, 0}};
  for (const auto& [key, shift] : ignored) {
    Press(key, shift);
    EXPECT_FALSE(OpenedSomething()) << static_cast<int>(key) << " " << shift;
    EXPECT_TRUE(AdvancedFrameShown());
  }

  // The flag that says the shift state is valid is no modifier.
  Press(Key::F10, efi::kShiftStateValid);
  EXPECT_TRUE(OpenedSomething());
}

TEST_F(HotKeys, EachKeyOfTheTableReachesItsHandlerFromAnyRow) {
  for (const Key key : {Key::F3, Key::F6, Key::F7, Key::F10, Key::F12}) {
    ClickText(u"Boot");
    FocusRow(u"POST Delay (seconds)");
    Press(key);
    EXPECT_TRUE(OpenedSomething()) << static_cast<int>(key);
    if (!AdvancedFrameShown()) frontend::ShowAdvancedFrame();
    Settle();
  }
}

TEST_F(HotKeys, F1F2AndF5AskInTheAdvancedFrameAndEscLeavesPagesFirst) {
  Open(u"Advanced", {u"CPU Configuration"});
  Press(Key::Escape);
  EXPECT_TRUE(Shows(u"SATA Configuration"));
  EXPECT_FALSE(OpenedSomething());

  Press(Key::Escape);
  ASSERT_FALSE(AdvancedFrameShown()) << "Esc on a top page asked nothing";
  EXPECT_TRUE(Shows(u"Quit without saving?"));
  Screenshot("hot_keys_esc_on_a_top_page");
  Press(Key::Escape);
  EXPECT_TRUE(AdvancedFrameShown());

  const std::pair<Key, StringView> questions[] = {{Key::F1, u"General Help"},
                                                  {Key::F2, u"Load Previous Values?"},
                                                  {Key::F5, u"Load Optimized Defaults?"}};
  for (const auto& [key, text] : questions) {
    Press(key);
    EXPECT_TRUE(Shows(text)) << fake::ToUtf8(text);
    // Over the question, the keys that ask only in the frame ask nothing more.
    for (const Key other : {Key::F1, Key::F2, Key::F5}) {
      if (other != key) Press(other);
    }
    EXPECT_TRUE(Shows(text)) << fake::ToUtf8(text);
    Press(Key::Escape);
    EXPECT_TRUE(AdvancedFrameShown());
  }
}

// The items of the exit page are the board's special links; each asks or opens something.
TEST_F(HotKeys, EveryItemOfTheExitPageReachesItsHandler) {
  const StringView items[] = {
      u"Save Changes & Reset",         u"Save Changes & Exit",   u"Discard Changes & Exit",
      u"Discard Changes & Reset",      u"Save Changes",          u"Discard Changes",
      u"Load Optimized Defaults",      u"Save as User Defaults", u"Restore User Defaults",
      u"Launch EFI Shell from a Drive"};
  for (const StringView item : items) {
    ClickText(u"Exit");
    ClickText(item);
    EXPECT_TRUE(OpenedSomething()) << fake::ToUtf8(item);
    EXPECT_FALSE(WasReset());
    if (!AdvancedFrameShown()) frontend::ShowAdvancedFrame();
    Settle();
  }
}

// F8 belongs to the Lumo page: not to the advanced frame, nor to a dialog over either of them.
TEST_F(HotKeys, F8OpensTheBootMenuFromTheLumoPageOnly) {
  Press(Key::F8);
  EXPECT_FALSE(Shows(u"Boot Menu"));
  Press(Key::Escape);
  ASSERT_TRUE(Shows(u"Quit without saving?"));
  Press(Key::F8);
  EXPECT_FALSE(Shows(u"Boot Menu"));
  EXPECT_TRUE(Shows(u"Quit without saving?"));
  Press(Key::Escape);
  ASSERT_TRUE(AdvancedFrameShown());

  Press(Key::F7);
  ASSERT_TRUE(frontend::LumoWindow().IsShown());
  Press(Key::F5);
  ASSERT_TRUE(Shows(u"Load Optimized Defaults?"));
  Press(Key::F8);
  EXPECT_FALSE(Shows(u"UEFI: Hard Drive"));
  EXPECT_TRUE(Shows(u"Load Optimized Defaults?"));
  Press(Key::Escape);
  ASSERT_TRUE(frontend::LumoWindow().IsShown());

  Press(Key::F8);
  EXPECT_TRUE(Shows(u"UEFI: Hard Drive"));
  Press(Key::Escape);
  EXPECT_TRUE(frontend::LumoWindow().IsShown());
  ClickText(u"Boot Menu(F8)");
  EXPECT_TRUE(Shows(u"UEFI: Hard Drive"));
}

// Over a dialog, of the Lumo page or of the advanced frame, no hot key acts but F12.
TEST_F(HotKeys, OverADialogOnlyF12Acts) {
  const struct {
    const char* name;
    bool lumo;
    Key ask;
    StringView question;
  } cases[] = {
      {"Lumo", true, Key::F5, u"Load Optimized Defaults?"},
      {"advanced", false, Key::Escape, u"Quit without saving?"},
  };
  for (const auto& dialog : cases) {
    SCOPED_TRACE(dialog.name);
    if (dialog.lumo) Press(Key::F7);
    ASSERT_EQ(frontend::LumoWindow().IsShown(), dialog.lumo);
    Press(dialog.ask);
    ASSERT_TRUE(Shows(dialog.question));
    const frontend::Window* shown = frontend::Windows().shown;
    for (const Key key :
         {Key::F1, Key::F2, Key::F3, Key::F5, Key::F6, Key::F7, Key::F8, Key::F10, Key::F11}) {
      Press(key);
      EXPECT_EQ(frontend::Windows().shown, shown) << static_cast<int>(key);
      EXPECT_TRUE(Shows(dialog.question)) << static_cast<int>(key);
    }
    Press(Key::F12);
    EXPECT_TRUE(Shows(u"Please select the USB flash drive"));
    Press(Key::Escape);
    EXPECT_TRUE(Shows(dialog.question));
    Press(Key::Escape);
    EXPECT_FALSE(Shows(dialog.question));
    if (dialog.lumo) Press(Key::F7);
  }
}

TEST_F(HotKeys, LaunchingTheShellStartsOneOrSaysWhyNot) {
  const DevicePath shell = DevicePath{stick->Path()}.AppendFile(u"\\Shell.efi");
  const auto launch = [this] {
    ClickText(u"Exit");
    ClickText(u"Launch EFI Shell from a Drive");
  };
  launch();
  EXPECT_TRUE(Shows(u"No EFI shell was found"));
  EXPECT_FALSE(Shows(u"Cancel")) << "a notice, not a question";
  ClickText(u"Ok");
  EXPECT_TRUE(AdvancedFrameShown());

  firmware.images.Add(
      shell, [](efi::Handle) { return Status::Success; }, Status::SecurityViolation);
  launch();
  if (firmware.console.Shows(u"Secure Boot Violation")) Press(kEnter);
  EXPECT_TRUE(Shows(u"The Secure Boot is enabled"));
  ClickText(u"Ok");
  EXPECT_TRUE(AdvancedFrameShown());

  int starts = 0;
  firmware.images.Add(shell, [&starts](efi::Handle) {
    ++starts;
    return Status::Success;
  });
  launch();
  EXPECT_EQ(starts, 1);
  EXPECT_TRUE(AdvancedFrameShown()) << "the shell returned to setup";
  EXPECT_FALSE(Shows(u"WARNING"));
}

}  // namespace
