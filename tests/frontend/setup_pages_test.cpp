// Moving around the advanced frame: tabs, sub-pages, the way back, scrolling and help.

#include "frontend/pages/board_forms.h"
#include "tests/frontend/setup_fixture.h"

namespace {

using SetupPages = SetupTest;

TEST_F(SetupPages, EveryTabShowsItsRowsAndTheHelpOfTheFocusedOne) {
  BootToSetup();
  EXPECT_TRUE(AdvancedFrameShown());
  EXPECT_TRUE(FocusIsOn(u"System Language"));
  EXPECT_TRUE(Shows(u"Choose the language of setup and of the power-on messages."));

  const std::pair<StringView, StringView> tabs[] = {
      {u"Tuning", u"Overclock Profile"}, {u"Advanced", u"CPU Configuration"},
      {u"Monitor", u"CPU Temperature"},  {u"Boot", u"Boot Option #1"},
      {u"Tool", u"Lumo Flash Utility"},  {u"Exit", u"Save Changes & Reset"},
      {u"Main", u"BIOS Information"}};
  for (const auto& [tab, row] : tabs) {
    ClickText(tab);
    EXPECT_TRUE(Shows(row)) << fake::ToUtf8(tab);
    EXPECT_FALSE(ReadFocusedRow().empty()) << fake::ToUtf8(tab);
  }

  ClickText(u"Advanced");
  Press(Key::Down);
  EXPECT_TRUE(FocusIsOn(u"SATA Configuration"));
  EXPECT_TRUE(Shows(u"The disk controller and its mode."));
  Press(Key::Up);
  EXPECT_TRUE(Shows(u"Virtualization, cores and idle states."));
}

TEST_F(SetupPages, EverySubPageOpensUnderItsPathAndLeadsBack) {
  BootToSetup();
  for (const engine::PageRecord& page : engine::Forms().pages) {
    if (!page.hii_handle || !frontend::CanShowPage(page)) continue;
    frontend::GoToSetupPage(page.id);
    Settle();
    ASSERT_EQ(frontend::CurrentPage(), page.id) << page.form_id;
    const String title = frontend::PageTitle(page);
    const engine::PageRecord* parent = frontend::ParentPage(page);
    if (!parent) continue;
    EXPECT_TRUE(Shows(frontend::PageTitle(*parent) + u"\\" + title)) << page.form_id;

    Press(Key::Escape);
    EXPECT_EQ(frontend::CurrentPage(), parent->id) << page.form_id;
    EXPECT_TRUE(AdvancedFrameShown());
  }
}

TEST_F(SetupPages, LinksAndBackLinksWorkByMouseAndKeyboard) {
  BootToSetup();
  Open(u"Advanced", {u"SATA Configuration"});
  EXPECT_TRUE(Shows(u"Advanced\\SATA Configuration"));
  EXPECT_TRUE(Shows(u"SATA Mode"));

  ClickText(u"Advanced\\SATA Configuration");
  EXPECT_TRUE(Shows(u"USB Configuration"));
  // The row that led to the sub-page has the focus again.
  EXPECT_TRUE(FocusIsOn(u"SATA Configuration"));

  Press(Key::Down);
  Press(kEnter);
  EXPECT_TRUE(Shows(u"Advanced\\USB Configuration"));
  Press(Key::Escape);
  EXPECT_TRUE(FocusIsOn(u"USB Configuration"));
}

TEST_F(SetupPages, ATabReturnsToTheSubPageLastShownUnderIt) {
  BootToSetup();
  Open(u"Advanced", {u"Power Management"});
  ClickText(u"Boot");
  EXPECT_FALSE(Shows(u"After Power Loss"));
  ClickText(u"Advanced");
  EXPECT_TRUE(Shows(u"Advanced\\Power Management"));
  EXPECT_TRUE(Shows(u"After Power Loss"));

  // Moving along the tab bar by keyboard switches the pages too.
  Press(Key::Escape);
  ClickText(u"Boot");
  EXPECT_TRUE(FocusIsOn(u"Boot Option #1"));
  Press(Key::Up);
  Press(Key::Right);
  EXPECT_TRUE(Shows(u"Lumo Flash Utility"));
  Press(Key::Left);
  Press(Key::Left);
  EXPECT_TRUE(Shows(u"CPU Temperature"));
}

TEST_F(SetupPages, ALongPageScrollsToTheFocusedRowAndByTheWheel) {
  BootToSetup();
  ClickText(u"Boot");
  EXPECT_FALSE(Shows(u"Compatibility Support Module"));
  FocusRow(u"Compatibility Support Module");
  EXPECT_TRUE(Shows(u"Compatibility Support Module"));
  EXPECT_FALSE(Shows(u"Boot Option Priorities"));
  const gfx::IntPoint bottom = Locate(u"Compatibility Support Module");
  EXPECT_LT(bottom.y, 583);

  // The wheel moves the focus, and the page follows it.
  MoveTo({400, 300});
  Wheel(-11);
  EXPECT_TRUE(FocusIsOn(u"Boot Option #1"));
  // One more step up shows the heading above the first row.
  Wheel(-1);
  EXPECT_TRUE(FocusIsOn(u"Boot Option #1"));
  EXPECT_TRUE(Shows(u"Boot Option Priorities"));
  Wheel(11);
  EXPECT_TRUE(FocusIsOn(u"Compatibility Support Module"));
  EXPECT_FALSE(Shows(u"Boot Option Priorities"));

  Press(Key::Home);
  EXPECT_TRUE(Shows(u"Boot Option Priorities"));
  Screenshot("setup_pages_boot_scrolled_back");
}

}  // namespace

namespace {

TEST_F(SetupPages, TheHeaderButtonsHintWhatTheyDoAndTheFaqCardShowsWhilePointedAt) {
  BootToSetup();
  // The language button is the second text that says so: the first is the language row's value.
  const gfx::IntPoint favorite = Locate(u"MyFavorite(F3)");
  MoveTo({favorite.x - 116, favorite.y});
  EXPECT_TRUE(Shows(u"Select your preferred language"));
  const std::pair<StringView, StringView> hints[] = {
      {u"Hot Keys", u"Display the hot keys list."},
      {u"MyFavorite(F3)", u"Edit the My Favorite list"},
      {u"Ventra Control(F6)", u"Adjust your CPU & chassis fan"}};
  for (const auto& [button, hint] : hints) {
    MoveTo(Locate(button));
    EXPECT_TRUE(Shows(hint)) << fake::ToUtf8(button);
    Screenshot("setup_pages_hint_" + fake::ToUtf8(button).substr(0, 4));
    MoveTo({400, 650});
    EXPECT_FALSE(Shows(hint)) << fake::ToUtf8(button);
  }

  MoveTo(Locate(u"Search on FAQ"));
  EXPECT_TRUE(Shows(u"Search for more answers in the FAQ page."));
  Screenshot("setup_pages_faq_card");
  MoveTo({400, 650});
  EXPECT_FALSE(Shows(u"Search for more answers in the FAQ page."));
  EXPECT_TRUE(AdvancedFrameShown());
}

}  // namespace

namespace {

// The header's language button: its popup leaves the keyboard where it was on the page.
TEST_F(SetupPages, AfterTheLanguagePopupTheKeysWorkThePageAgain) {
  constexpr gfx::IntPoint kLanguageButton{250, 56};
  BootToSetup();
  ClickText(u"Advanced");
  Press(Key::Down);
  ASSERT_TRUE(FocusIsOn(u"SATA Configuration"));

  Click(kLanguageButton);
  ClickText(u"Deutsch");
  EXPECT_TRUE(FocusIsOn(u"SATA-Konfiguration")) << Describe(ReadFocusedRow());
  Press(Key::Up);
  Press(Key::Down);
  Press(kEnter);
  EXPECT_TRUE(Shows(u"SATA-Modus"));
  Screenshot("setup_pages_after_language_popup");

  // Closed by Esc, the popup gives the keyboard back to the page as well.
  FocusRow(u"SATA-Modus");
  Click(kLanguageButton);
  Press(Key::Escape);
  EXPECT_TRUE(FocusIsOn(u"SATA-Modus")) << Describe(ReadFocusedRow());
  Press(Key::Up);
  EXPECT_TRUE(FocusIsOn(u"SATA-Controller")) << Describe(ReadFocusedRow());
}

// So do the other windows that the frame's buttons open, once they close.
TEST_F(SetupPages, TheFramesButtonsGiveTheKeyboardBackToThePage) {
  BootToSetup();
  Open(u"Advanced", {u"SATA Configuration"});
  const gfx::IntPoint clock = Locate(u"09:30");
  const gfx::IntPoint last_modified = Locate(u"Last Modified");
  const std::pair<const char*, std::function<void()>> openers[] = {
      {"hot keys", [&] { ClickText(u"Hot Keys"); }},
      {"clock", [&] { Click(clock); }},
      {"last modified", [&] { Click(last_modified); }},
  };
  for (const auto& [name, open] : openers) {
    FocusRow(u"SATA Mode");
    open();
    ASSERT_FALSE(AdvancedFrameShown()) << name;
    Press(Key::Escape);
    ASSERT_TRUE(AdvancedFrameShown()) << name;
    EXPECT_TRUE(FocusIsOn(u"SATA Mode")) << name << Describe(ReadFocusedRow());
    Press(Key::Up);
    EXPECT_TRUE(FocusIsOn(u"SATA Controller")) << name << Describe(ReadFocusedRow());
  }
}

}  // namespace

namespace {

// While a popup has the keyboard, the wheel leaves the page under it as it is.
TEST_F(SetupPages, TheWheelLeavesACoveredPageAlone) {
  constexpr gfx::IntPoint kLanguageButton{250, 56};
  BootToSetup();
  ClickText(u"Boot");
  Click(kLanguageButton);
  ASSERT_TRUE(Shows(u"日本語"));
  // A value at the right of the page, clear of the popup.
  const gfx::IntPoint before = Locate(u"UEFI: Hard Drive");
  MoveTo({650, 450});
  Wheel(6);
  EXPECT_EQ(Locate(u"UEFI: Hard Drive"), before);
  Press(Key::Escape);
}

}  // namespace
