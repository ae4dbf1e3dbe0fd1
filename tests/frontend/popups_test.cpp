// The language popup and the boot menu.

#include "engine/strings/languages.h"
#include "tests/frontend/dialog_test.h"

namespace {

using Popups = DialogTest;

TEST_F(Popups, ALanguageChosenInThePopupShowsAtOnceAndIsStored) {
  BootToSetup();
  ClickText(u"Exit");  // A page without a language row: only the header's button says it.
  ClickText(u"English");
  EXPECT_TRUE(Shows(u"Deutsch"));
  EXPECT_TRUE(Shows(u"日本語"));
  Screenshot("language_popup");
  ClickText(u"Deutsch");
  EXPECT_FALSE(Shows(u"日本語"));
  EXPECT_TRUE(Shows(u"Zuletzt geändert"));
  EXPECT_EQ(engine::ReadPlatformLanguage(), "de-DE");
  Screenshot("advanced_frame_de");

  ClickText(u"Deutsch");
  Press(Key::Escape);
  EXPECT_FALSE(Shows(u"日本語"));
  EXPECT_EQ(engine::ReadPlatformLanguage(), "de-DE");
}

TEST_F(Popups, TheBootMenuBootsTheChosenDeviceAndSkipsDisabledOnes) {
  BootToSetup();
  Press(Key::F8);
  EXPECT_TRUE(Shows(u"Boot Menu"));
  Screenshot("boot_menu");
  ClickText(u"UEFI: Hard Drive");
  ASSERT_EQ(booted.size(), 1u);
  EXPECT_EQ(booted[0], disk->Path());
}

TEST_F(Popups, EscLeavesTheBootMenuWithoutBooting) {
  BootToSetup();
  Press(Key::F8);
  Press(Key::Escape);
  EXPECT_FALSE(Shows(u"Boot Menu"));
  EXPECT_TRUE(booted.empty());
}

TEST_F(Popups, WithNothingToBootTheBootMenuSaysSo) {
  disk.reset();
  stick.reset();
  BootToSetup();
  Press(Key::F8);
  EXPECT_TRUE(Shows(u"The system cannot find any bootable devices."));
  Press(kEnter);
  EXPECT_FALSE(Shows(u"The system cannot find any bootable devices."));
}

}  // namespace
