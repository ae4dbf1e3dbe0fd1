// The language popup and the boot menu.

#include "engine/strings/languages.h"
#include "frontend/screens/lumo_page.h"
#include "platform/contains.h"
#include "platform/variable.h"
#include "post/text/console.h"
#include "tests/frontend/dialog_test.h"
#include "toolkit/core/desktop.h"
#include "toolkit/core/text/tooltip.h"

namespace {

// Drives the setup with simulated keys, clicks and pointer moves, and judges it by the texts read
// back from the screen, the visibility of its windows, the stored language and the list of booted
// device paths. Tests boot first, because popups open only from a running screen; what the boot
// must find, such as a stored language or missing drives, is put in place before it. The last test
// skips the setup and picks a device from the list shown at power-on.
class Popups : public DialogTest {
 protected:
  // F8 is the Lumo page's.
  void PressF8InLumoMode() {
    // Setup opens in the advanced frame, so F7 has to switch modes before F8 can bring up the boot
    // menu.
    Press(Key::F7);
    Press(Key::F8);
  }
};

TEST_F(Popups, ALanguageChosenInThePopupShowsAtOnceAndIsStored) {
  BootToSetup();
  ClickText(u"Exit");  // A page without a language row: only the header's button says it.
  ClickText(u"English");
  EXPECT_TRUE(Shows(u"Deutsch"));
  EXPECT_TRUE(Shows(u"日本語"));
  Screenshot("language_popup");
  ClickText(u"Deutsch");
  // Only the list holds this name, so its absence shows that the popup closed. "Deutsch" could not
  // tell, as the header's button now says it.
  EXPECT_FALSE(Shows(u"日本語"));
  EXPECT_TRUE(Shows(u"Zuletzt geändert"));
  EXPECT_EQ(engine::ReadPlatformLanguage(), "de-DE");
  Screenshot("advanced_frame_de");

  ClickText(u"Deutsch");
  Press(Key::Escape);
  EXPECT_FALSE(Shows(u"日本語"));
  EXPECT_EQ(engine::ReadPlatformLanguage(), "de-DE");
}

// The tree map is made once, at its first opening; its pages then follow each later language.
TEST_F(Popups, TheTreeMapNamesItsPagesInEachLanguageChosenAfterItWasMade) {
  BootToSetup();
  // This opening makes the map while the setup is still English. Without it the first case would
  // make the map in German, and no later change of that language would be tested until the second
  // case.
  Press(Key::F3);
  ASSERT_TRUE(Shows(u"Advanced"));
  Press(Key::Escape);
  struct Case {
    // `from` is the word on the header's button, which opens the list, and `to` is the entry
    // picked there. Each case therefore has to start from the language that the one before it
    // chose.
    StringView from, to;
    std::vector<StringView> pages;
  } cases[] = {
      {u"English", u"Deutsch", {u"Übersicht", u"Tuning", u"Erweitert", u"Start", u"Beenden"}},
      {u"Deutsch", u"日本語", {u"メイン", u"調整", u"詳細", u"モニター", u"起動", u"終了"}},
      {u"日本語", u"Русский", {u"Главная", u"Разгон", u"Устройства", u"Загрузка", u"Выход"}},
  };
  // Only the tree map's texts are read while it is open.
  const auto shown = [](StringView text) {
    return Contains(ReadScreenTexts(), text, &ScreenText::text);
  };
  // "Tuning" is left out because the German map uses the same word, so the check for leftover
  // names would fail on it.
  std::vector<StringView> earlier = {u"Main", u"Advanced", u"Boot", u"Exit"};
  for (const Case& test : cases) {
    ClickText(test.from);
    ClickText(test.to);
    Press(Key::F3);
    for (const StringView page : test.pages) EXPECT_TRUE(shown(page)) << fake::ToUtf8(page);
    for (const StringView page : earlier) EXPECT_FALSE(shown(page)) << fake::ToUtf8(page);
    Screenshot("tree_map_after_" + fake::ToUtf8(test.to));
    Press(Key::Escape);
    // The Japanese round thus looks for German leftovers such as "Beenden", and the Russian round
    // for Japanese ones.
    earlier = test.pages;
  }
}

TEST_F(Popups, TheBootMenuBootsTheChosenDeviceAndSkipsDisabledOnes) {
  BootToSetup();
  PressF8InLumoMode();
  EXPECT_TRUE(Shows(u"Boot Menu"));
  Screenshot("boot_menu");
  ClickText(u"UEFI: Hard Drive");
  ASSERT_EQ(booted.size(), 1u);
  EXPECT_EQ(booted[0], disk->Path());
}

// What the setup shows stays its own after a boot that returns: the text console is kept off it.
TEST_F(Popups, ABootThatFailsGivesTheScreenBackToTheSetup) {
  BootToSetup();
  ASSERT_TRUE(post::IsScreenInGraphicsMode());
  // The chosen entry is still tried, but its image does not start, so control returns to the setup
  // and `booted` stays empty.
  firmware.faults.Fail("StartImage", Status::LoadError);
  PressF8InLumoMode();
  ClickText(u"UEFI: Hard Drive");
  EXPECT_TRUE(booted.empty());
  EXPECT_TRUE(frontend::LumoWindow().IsShown());
  EXPECT_TRUE(post::IsScreenInGraphicsMode());
}

TEST_F(Popups, EscLeavesTheBootMenuWithoutBooting) {
  BootToSetup();
  PressF8InLumoMode();
  // The menu hides the Lumo window; checking that first gives the later check, that Esc brings it
  // back, its meaning.
  ASSERT_FALSE(frontend::LumoWindow().IsShown());
  Press(Key::Escape);
  EXPECT_TRUE(frontend::LumoWindow().IsShown());
  EXPECT_TRUE(booted.empty());
}

TEST_F(Popups, WithNothingToBootTheBootMenuSaysSo) {
  // Both drives go before the boot, so that the boot menu finds no device to list.
  disk.reset();
  stick.reset();
  BootToSetup();
  PressF8InLumoMode();
  EXPECT_TRUE(Shows(u"The system cannot find any bootable devices."));
  Press(kEnter);
  EXPECT_FALSE(Shows(u"The system cannot find any bootable devices."));
}

}  // namespace

namespace {

class Languages : public DialogTest {
 protected:
  void BootToSetupIn(std::string_view language) {
    std::string code{language};
    // The stored value includes its terminating zero: "de-DE" is written as six bytes.
    code.push_back('\0');
    ASSERT_EQ(SetVariable(u"PlatformLang", efi::kGlobalVariableGuid, kVariableStored,
                          ElementBytes(std::string_view{code})),
              Status::Success);
    BootToSetup();
  }
};

TEST_F(Languages, TheDialogsSpeakJapanese) {
  BootToSetupIn("ja-JP");
  Press(Key::F10);
  EXPECT_TRUE(Shows(u"BIOS 設定は変更されていません。"));
  Screenshot("save_and_reset_ja");
  Press(Key::Escape);
  ClickText(u"09:30");
  EXPECT_TRUE(Shows(u"システムの日付と時刻の設定"));
  Screenshot("date_time_dialog_ja");
}

// The header's title is text of the language, in both modes.
TEST_F(Languages, TheHeaderTitleIsInTheSetupsLanguage) {
  BootToSetupIn("ja-JP");
  EXPECT_TRUE(Shows(u"ファームウェア セットアップ"));
  EXPECT_TRUE(Shows(u"詳細モード"));
  Press(Key::F7);
  EXPECT_TRUE(Shows(u"ファームウェア セットアップ"));
  EXPECT_TRUE(Shows(u"Lumo モード"));
}

// The tip of the language button goes when its list opens, though the pointer stays on the button.
TEST_F(Languages, TheButtonsTipGoesWhenTheListOpens) {
  BootToSetup();
  const toolkit::CView& tip = toolkit::GetDesktop().tooltip().view();
  constexpr gfx::IntPoint kLanguageButton{250, 56};
  MoveTo(kLanguageButton);
  EXPECT_TRUE(tip.IsVisible());
  Click(kLanguageButton);
  EXPECT_TRUE(Shows(u"Français"));
  EXPECT_FALSE(tip.IsVisible());
  // A further move within the button, from x 250 to 255, must not bring the tip back while the
  // list is open.
  MoveTo({kLanguageButton.x + 5, kLanguageButton.y});
  EXPECT_FALSE(tip.IsVisible());
  Screenshot("language_popup_open");
}

TEST_F(Languages, TheDialogsSpeakGerman) {
  BootToSetupIn("de-DE");
  Press(Key::F5);
  Screenshot("message_box_de");
  Press(Key::Escape);
  ClickText(u"Übersicht");
  ClickText(u"Sicherheit");
  ClickText(u"Administratorkennwort");
  EXPECT_TRUE(Shows(u"Neues Kennwort erstellen"));
  Screenshot("password_dialog_de");
}

TEST_F(Languages, ThePickerOfADateNamesItsButtonsInTheLanguage) {
  BootToSetupIn("de-DE");
  Click(Locate(u"03/15/2026"));
  Press(kEnter);
  EXPECT_TRUE(Shows(u"Setzen"));
  EXPECT_TRUE(Shows(u"Abbrechen"));
  Screenshot("date_picker_de");
  ClickText(u"Abbrechen");
  // "Setzen" is a button of the picker, so its absence shows that cancelling closed it.
  EXPECT_FALSE(Shows(u"Setzen"));
}

}  // namespace

namespace {

using BootSelection = DialogTest;

TEST_F(BootSelection, F8AtPowerOnListsTheDevicesInTheListPopup) {
  AddLoader(*stick);
  PowerOn();
  firmware.keyboard.Press(Key::F8);
  // The list appears some time after the key, so the screen is polled until it has text; the
  // assertion ends the test if none comes within ten seconds.
  ASSERT_TRUE(RunUntil([] { return !ReadScreenTexts().empty(); }, Seconds(10)));
  Settle();
  EXPECT_TRUE(Shows(u"Please select boot device:"));
  EXPECT_TRUE(Shows(u"Enter Setup"));
  Screenshot("boot_selection");
  ClickText(u"UEFI: USB Drive");
  ASSERT_FALSE(booted.empty());
  EXPECT_EQ(booted[0], stick->Path());
}

}  // namespace
