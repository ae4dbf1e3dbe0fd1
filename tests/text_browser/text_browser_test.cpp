// The text-mode page browser, driven by keys over the board's forms.

#include "tests/text_browser/text_browser.h"

#include "engine/forms/model.h"
#include "engine/passwords/setup_password.h"
#include "engine/variables/variable_cache.h"
#include "platform/format.h"
#include "post/text/screen_buffer.h"
#include "post/textui/text_application.h"
#include "post/widgets/application_state.h"
#include "tests/support/forms_model.h"

namespace {

using efi::ScanCode;
namespace variable = engine::variable;
using test::Control;

// Bytes of the board's "Setup" variable, as its forms place them.
constexpr size_t kVirtualization = 41;
constexpr size_t kMultithreading = 42;
constexpr size_t kSerialAddress = 53;
constexpr size_t kAssetTag = 72;
constexpr uint8_t kGrey = 0x08;

TEST_F(TextBrowser, TabsFollowTheArrowsAndTheFocusWrapsAroundThePage) {
  Start();
  EXPECT_EQ(CurrentTab(), u"My Favorites");
  Key(ScanCode::Left);
  EXPECT_EQ(CurrentTab(), u"Exit") << Screen();
  Key(ScanCode::Right);
  Key(ScanCode::Right);
  ASSERT_EQ(CurrentTab(), u"Main") << Screen();
  EXPECT_TRUE(ScreenShows(u"My Favorites  Main  Tuning  Advanced  Monitor  Boot  Tool  Exit"))
      << Screen();
  EXPECT_TRUE(firmware.console.Row(0).contains(u"VELK UEFI Setup Utility - Copyright (C) 20"))
      << Screen();

  // TEXT rows never take the focus; the help follows it.
  EXPECT_EQ(FocusedPrompt(), u"System Language") << Screen();
  EXPECT_TRUE(ScreenShows(u"Choose the language of setup")) << Screen();
  Key(ScanCode::Down);
  EXPECT_EQ(FocusedPrompt(), u"System Date") << Screen();
  Key(ScanCode::Up);
  Key(ScanCode::Up);
  EXPECT_EQ(FocusedPrompt(), u"Security") << Screen();
  Key(ScanCode::Down);
  EXPECT_EQ(FocusedPrompt(), u"System Language") << Screen();
}

TEST_F(TextBrowser, ALongPageScrollsWithTheFocus) {
  AddTestDevice({});
  Start();
  OpenTestDevice();
  constexpr size_t kScrollBarColumn = 65;
  constexpr size_t kTopRow = 3;
  constexpr size_t kBottomRow = 27;
  const auto bar = [this](size_t row) {
    return firmware.console.At(kScrollBarColumn, row).character;
  };
  EXPECT_EQ(bar(kTopRow), u'▲') << Screen();
  EXPECT_EQ(bar(kBottomRow), u'▼') << Screen();
  EXPECT_FALSE(ScreenShows(u"Last Row")) << Screen();
  // The thumb stands at the top, and goes to the bottom with the window.
  EXPECT_EQ(bar(kTopRow + 1), u'█') << Screen();
  EXPECT_EQ(bar(kBottomRow - 1), u'░') << Screen();

  FocusPrompt(u"Last Row");
  EXPECT_FALSE(ScreenShows(u"Boot Sequence")) << Screen();
  EXPECT_EQ(bar(kTopRow + 1), u'░') << Screen();
  EXPECT_EQ(bar(kBottomRow - 1), u'█') << Screen();
  Key(ScanCode::Home);
  EXPECT_TRUE(ScreenShows(u"Boot Sequence")) << Screen();
  EXPECT_EQ(FocusedPrompt(), u"Boot Sequence") << Screen();
  // Up on the first row wraps to the last, and the window follows.
  Key(ScanCode::Up);
  EXPECT_EQ(FocusedPrompt(), u"Last Row") << Screen();
  Key(ScanCode::PageUp);
  EXPECT_TRUE(ScreenShows(u"Boot Sequence")) << Screen();
}

TEST_F(TextBrowser, EnterOpensASubPageAndEscGoesBack) {
  Start();
  for (int tab = 0; tab < 3; ++tab) Key(ScanCode::Right);
  ASSERT_EQ(CurrentTab(), u"Advanced") << Screen();
  FocusPrompt(u"SATA Configuration");
  Key(kEnter);
  EXPECT_EQ(CurrentTab(), u"SATA Configuration") << Screen();
  EXPECT_TRUE(ScreenShows(u"SATA Controller")) << Screen();
  // Below a tab page, the tab line shows only its tab, and the arrows leave it.
  EXPECT_FALSE(ScreenShows(u"Monitor")) << Screen();
  Key(ScanCode::Right);
  EXPECT_EQ(CurrentTab(), u"SATA Configuration") << Screen();

  Key(ScanCode::Escape);
  EXPECT_EQ(CurrentTab(), u"Advanced") << Screen();
  EXPECT_EQ(FocusedPrompt(), u"SATA Configuration") << Screen();
  // A tab page goes back to the tab that it was reached from; a tab jump forgets the earlier
  // ones, so that is as far back as Esc goes.
  Key(ScanCode::Escape);
  EXPECT_EQ(CurrentTab(), u"Tuning") << Screen();
  Key(ScanCode::Escape);
  EXPECT_EQ(CurrentTab(), u"Tuning") << Screen();
}

// The tab line holds the pages without a parent, and no page below one, a driver's neither.
TEST_F(TextBrowser, OnlyPagesWithoutAParentStandOnTheTabLine) {
  AddPagedDevice();
  Start();
  constexpr StringView kTabs = u"My Favorites  Main  Tuning  Advanced  Monitor  Boot  Tool  Exit";
  EXPECT_TRUE(firmware.console.Row(1).contains(kTabs)) << Screen();
  EXPECT_FALSE(ScreenShows(u"Port Details")) << Screen();
  std::vector<String> visited;
  for (int tab = 0; tab < 8; ++tab) {
    Key(ScanCode::Right);
    visited.push_back(CurrentTab());
  }
  EXPECT_EQ(visited, (std::vector<String>{u"Main", u"Tuning", u"Advanced", u"Monitor", u"Boot",
                                          u"Tool", u"Exit", u"My Favorites"}));

  // The driver's sub-page lies below a page: the arrows do not leave it for a tab.
  OpenPagedDevice();
  FocusPrompt(u"Port Details");
  Key(kEnter);
  ASSERT_TRUE(ScreenShows(u"Port Enabled")) << Screen();
  Key(ScanCode::Right);
  EXPECT_EQ(CurrentTab(), u"Port Details") << Screen();
}

TEST_F(TextBrowser, TheLegendsLastLineLeavesASubPage) {
  Start();
  for (int tab = 0; tab < 3; ++tab) Key(ScanCode::Right);
  FocusPrompt(u"USB Configuration");
  Key(kEnter);
  ASSERT_EQ(CurrentTab(), u"USB Configuration") << Screen();

  constexpr uint32_t kLegendTop = 16;
  constexpr uint32_t kLeaveLine = 8;
  const auto click = [](uint32_t row, uint32_t column) {
    return post::ActionRecord{
        .kind = post::ActionRecord::Kind::Mouse,
        .mouse = {.row = row, .column = column, .kind = MouseAction::Kind::LeftClick}};
  };
  post::TextApplication& browser = *post::RunningTextApplication();
  // The help area takes a click and does nothing; the legend's last line goes back.
  post::ActionRecord on_help = click(5, 70);
  EXPECT_EQ(browser.OnAction(on_help), post::Handled::Yes);
  EXPECT_EQ(CurrentTab(), u"USB Configuration");
  post::ActionRecord on_leave = click(kLegendTop + kLeaveLine, 70);
  EXPECT_EQ(browser.OnAction(on_leave), post::Handled::Yes);
  EXPECT_EQ(CurrentTab(), u"Advanced");
  post::ActionRecord outside = click(1, 70);
  EXPECT_EQ(browser.OnAction(outside), post::Handled::No);
}

TEST_F(TextBrowser, OneOfAndCheckboxEditsReachTheCache) {
  Start();
  for (int tab = 0; tab < 3; ++tab) Key(ScanCode::Right);
  FocusPrompt(u"CPU Configuration");
  Key(kEnter);
  ASSERT_EQ(ValueOf(u"Virtualization"), u"[Enabled]") << Screen();

  // The popup list: Down to the other option, Enter takes it.
  Key(kEnter);
  EXPECT_TRUE(ScreenShows(u"Disabled")) << Screen();
  Key(ScanCode::Down);
  Key(kEnter);
  EXPECT_EQ(ValueOf(u"Virtualization"), u"[Disabled]") << Screen();
  EXPECT_EQ(Cached(variable::kSetup, kVirtualization, 1), ByteVector{0});

  // Esc in the popup keeps the value.
  Key(kEnter);
  Key(ScanCode::Down);
  Key(ScanCode::Escape);
  EXPECT_EQ(Cached(variable::kSetup, kVirtualization, 1), ByteVector{0});

  FocusPrompt(u"Simultaneous Multithreading");
  EXPECT_EQ(ValueOf(u"Simultaneous Multithreading"), u"[Enabled]") << Screen();
  Key(u'-');
  EXPECT_EQ(ValueOf(u"Simultaneous Multithreading"), u"[Disabled]") << Screen();
  EXPECT_EQ(Cached(variable::kSetup, kMultithreading, 1), ByteVector{0});
  Key(u'+');
  EXPECT_EQ(Cached(variable::kSetup, kMultithreading, 1), ByteVector{1});
}

TEST_F(TextBrowser, NumericEntryOutOfRangeKeepsTheOldValue) {
  Start();
  for (int tab = 0; tab < 5; ++tab) Key(ScanCode::Right);
  ASSERT_EQ(CurrentTab(), u"Boot") << Screen();
  FocusPrompt(u"POST Delay (seconds)");
  ASSERT_EQ(ValueOf(u"POST Delay (seconds)"), u"3") << Screen();

  Keys(u"12");
  EXPECT_EQ(ValueOf(u"POST Delay (seconds)"), u"12") << Screen();
  Key(kEnter);
  EXPECT_EQ(Cached(variable::kBootTimeout, 0, 2), (ByteVector{12, 0}));

  Keys(u"70000");
  Key(kEnter);
  EXPECT_TRUE(ScreenShows(u"Invalid Input Range")) << Screen();
  Key(kEnter);
  EXPECT_FALSE(ScreenShows(u"Invalid Input Range")) << Screen();
  EXPECT_EQ(ValueOf(u"POST Delay (seconds)"), u"12") << Screen();
  EXPECT_EQ(Cached(variable::kBootTimeout, 0, 2), (ByteVector{12, 0}));

  // Typing and then Esc brings the value back; '+' steps it.
  Keys(u"4");
  Key(ScanCode::Escape);
  EXPECT_EQ(ValueOf(u"POST Delay (seconds)"), u"12") << Screen();
  Key(u'+');
  EXPECT_EQ(Cached(variable::kBootTimeout, 0, 2), (ByteVector{13, 0}));
}

// The range test takes the number as it was typed, before it is cut to the width that stores it.
TEST_F(TextBrowser, ASignedNumberRefusesWhatWouldOnlyFitOnceCut) {
  AddTestDevice({});
  Start();
  OpenTestDevice();
  constexpr size_t kOffsetAt = 9;
  constexpr size_t kLimitAt = 16;
  const struct {
    const char* name;
    StringView prompt;
    StringView typed;
    size_t offset;
    ByteVector stored;  // Empty when the entry is refused.
  } cases[] = {
      {"300 in a byte, 44 once cut", u"Offset", u"300", kOffsetAt, {}},
      {"128 in a byte, -128 once cut", u"Offset", u"128", kOffsetAt, {}},
      {"-129 in a byte, 127 once cut", u"Offset", u"-129", kOffsetAt, {}},
      {"the least of a byte", u"Offset", u"-128", kOffsetAt, {0x80}},
      {"the most of a byte", u"Offset", u"127", kOffsetAt, {0x7F}},
      {"one past 64 bits, 1 once cut", u"Limit", u"18446744073709551617", kLimitAt, {}},
      {"64 bits of ones, -1 once cut", u"Limit", u"18446744073709551615", kLimitAt, {}},
      {"the least of the range",
       u"Limit",
       u"-1000",
       kLimitAt,
       {0x18, 0xFC, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
  };
  for (const auto& c : cases) {
    const engine::VariableIndex config = Control(0x104).variable;
    const size_t width = c.offset == kOffsetAt ? 1 : 8;
    FocusPrompt(c.prompt);
    const String before = ValueOf(c.prompt);
    const ByteVector stored_before = Cached(config, c.offset, width);
    for (size_t i = 0; i < before.size(); ++i) Key(kBackspace);
    Keys(c.typed);
    Key(kEnter);
    if (c.stored.empty()) {
      EXPECT_TRUE(ScreenShows(u"Invalid Input Range")) << c.name << Screen();
      Key(kEnter);
      EXPECT_EQ(ValueOf(c.prompt), before) << c.name << Screen();
      EXPECT_EQ(Cached(config, c.offset, width), stored_before) << c.name;
    } else {
      EXPECT_FALSE(ScreenShows(u"Invalid Input Range")) << c.name << Screen();
      EXPECT_EQ(ValueOf(c.prompt), c.typed) << c.name << Screen();
      EXPECT_EQ(Cached(config, c.offset, width), c.stored) << c.name;
    }
  }
}

TEST_F(TextBrowser, AHexadecimalNumberTakesHexDigitsAndSteps) {
  Start();
  for (int tab = 0; tab < 3; ++tab) Key(ScanCode::Right);
  FocusPrompt(u"Onboard Devices");
  Key(kEnter);
  FocusPrompt(u"I/O Address (hex)");
  ASSERT_EQ(ValueOf(u"I/O Address (hex)"), u"3f8") << Screen();
  // At the maximum '+' does nothing; '-' steps by 8.
  Key(u'+');
  EXPECT_EQ(ValueOf(u"I/O Address (hex)"), u"3f8") << Screen();
  Key(u'-');
  EXPECT_EQ(ValueOf(u"I/O Address (hex)"), u"3f0") << Screen();
  Keys(u"2E8");
  Key(kEnter);
  EXPECT_EQ(ValueOf(u"I/O Address (hex)"), u"2e8") << Screen();
  EXPECT_EQ(Cached(variable::kSetup, kSerialAddress, 2), (ByteVector{0xE8, 0x02}));
}

TEST_F(TextBrowser, StringDateAndTimeEdits) {
  Start();
  Key(ScanCode::Right);
  FocusPrompt(u"Asset Tag");
  Key(kEnter);
  Keys(u"RACK7");
  Key(kEnter);
  EXPECT_EQ(ValueOf(u"Asset Tag"), u"RACK7") << Screen();
  const ByteVector tag = ToVector(ElementBytes(StringView{u"RACK7"}));
  EXPECT_EQ(Cached(variable::kSetup, kAssetTag, tag.size()), tag);

  // The clock starts at 15 March 2026, 09:30, a Sunday.
  FocusPrompt(u"System Date");
  ASSERT_EQ(ValueOf(u"System Date"), u"[Sunday 03/15/2026]") << Screen();
  Key(u'+');
  EXPECT_EQ(ValueOf(u"System Date"), u"[Wednesday 04/15/2026]") << Screen();
  Key(u'\t');
  Keys(u"20");
  Key(kEnter);
  EXPECT_EQ(ValueOf(u"System Date"), u"[Monday 04/20/2026]") << Screen();

  FocusPrompt(u"System Time");
  Keys(u"17");
  EXPECT_TRUE(ValueOf(u"System Time").starts_with(u"[17:")) << Screen();
  Key(kEnter);
  const auto now = [this] {
    efi::Time time{};
    firmware.system_table.runtime_services->GetTime(&time, nullptr);
    return time;
  };
  EXPECT_EQ(now().hour, 17);
  EXPECT_EQ(now().month, 4);
  EXPECT_EQ(now().day, 20);
}

// A step that the calendar corrects shows the date that was stored, and a shorter weekday leaves
// nothing of the longer one behind.
TEST_F(TextBrowser, ADateStepShowsTheStoredDateAndNothingOfTheOldText) {
  Start();
  Key(ScanCode::Right);
  FocusPrompt(u"System Date");
  efi::RuntimeServices& clock = *firmware.system_table.runtime_services;
  const auto today = [&] {
    efi::Time time{};
    clock.GetTime(&time, nullptr);
    return time;
  };
  constexpr int kMonth = 0;
  constexpr int kDay = 1;
  const struct {
    const char* name;
    efi::Time start;
    int field;
    char16_t key;
    StringView shown;
  } cases[] = {
      {"back from 1 February of a common year",
       {.year = 2025, .month = 2, .day = 1},
       kDay,
       u'-',
       u"[Friday 02/28/2025]"},
      {"on to a shorter weekday",
       {.year = 2025, .month = 1, .day = 1},
       kDay,
       u'+',
       u"[Thursday 01/02/2025]"},
      {"a month without the 31st",
       {.year = 2025, .month = 3, .day = 31},
       kMonth,
       u'+',
       u"[Tuesday 04/01/2025]"},
  };
  for (const auto& c : cases) {
    efi::Time start = today();
    start.year = c.start.year;
    start.month = c.start.month;
    start.day = c.start.day;
    ASSERT_EQ(clock.SetTime(&start), Status::Success);
    // Away and back: the row reads the clock again and its first field is selected.
    Key(ScanCode::Up);
    Key(ScanCode::Down);
    ASSERT_EQ(FocusedPrompt(), u"System Date") << Screen();
    for (int field = 0; field < c.field; ++field) Key(kTab);
    Key(c.key);
    EXPECT_EQ(ValueOf(u"System Date"), c.shown) << c.name << Screen();
    Key(kTab);  // Ends the edit.
    EXPECT_EQ(ValueOf(u"System Date"), c.shown) << c.name << Screen();
    const efi::Time stored = today();
    EXPECT_EQ(Format(u"%02d/%02d/%04d", stored.month, stored.day, stored.year),
              c.shown.substr(c.shown.find(u' ') + 1, 10))
        << c.name;
  }
}

TEST_F(TextBrowser, PasswordIsSetOnlyWhenConfirmed) {
  Start();
  Key(ScanCode::Right);
  FocusPrompt(u"Security");
  Key(kEnter);
  FocusPrompt(u"Administrator Password");
  const engine::ControlRecord admin =
      post::RunningTextApplication()->CurrentPage()->main_frame().focused_control()->record();
  ASSERT_FALSE(engine::IsStringQuestionSet(admin));

  // A confirmation that differs sets nothing.
  Key(kEnter);
  EXPECT_TRUE(ScreenShows(u"Create New Password")) << Screen();
  Keys(u"open4me");
  EXPECT_TRUE(ScreenShows(u"*******")) << Screen();
  Key(kEnter);
  EXPECT_TRUE(ScreenShows(u"Confirm New Password")) << Screen();
  Keys(u"open4you");
  Key(kEnter);
  EXPECT_TRUE(ScreenShows(u"Invalid Password")) << Screen();
  Key(kEnter);
  EXPECT_FALSE(engine::IsStringQuestionSet(admin));

  Key(kEnter);
  Keys(u"open4me");
  Key(kEnter);
  Keys(u"open4me");
  Key(kEnter);
  EXPECT_TRUE(engine::IsStringQuestionSet(admin));
  EXPECT_TRUE(engine::VerifyPassword(admin, u"OPEN4ME"));

  // Changing it asks for the current one first; a wrong one changes nothing.
  Key(kEnter);
  EXPECT_TRUE(ScreenShows(u"Enter Current Password")) << Screen();
  Keys(u"guess");
  Key(kEnter);
  EXPECT_TRUE(ScreenShows(u"Invalid Password")) << Screen();
  Key(kEnter);
  EXPECT_TRUE(engine::VerifyPassword(admin, u"OPEN4ME"));

  // An empty new password clears it after a warning.
  Key(kEnter);
  Keys(u"open4me");
  Key(kEnter);
  Key(kEnter);
  EXPECT_TRUE(ScreenShows(u"Clear Old Password")) << Screen();
  Key(kEnter);
  EXPECT_FALSE(engine::IsStringQuestionSet(admin));
}

TEST_F(TextBrowser, ConditionsGreyAndHideRows) {
  Start();
  for (int tab = 0; tab < 3; ++tab) Key(ScanCode::Right);
  FocusPrompt(u"SATA Configuration");
  Key(kEnter);
  ASSERT_TRUE(ScreenShows(u"Hot Plug")) << Screen();
  EXPECT_FALSE(PromptIsDrawnIn(u"Hot Plug", kGrey)) << Screen();

  FocusPrompt(u"SATA Mode");
  Key(u'+');
  EXPECT_EQ(ValueOf(u"SATA Mode"), u"[RAID]") << Screen();
  EXPECT_TRUE(PromptIsDrawnIn(u"Hot Plug", kGrey)) << Screen();
  // A grey row never takes the focus: Down wraps past it to the top.
  Key(ScanCode::Down);
  EXPECT_EQ(FocusedPrompt(), u"SATA Controller") << Screen();

  Key(u'-');
  EXPECT_EQ(ValueOf(u"SATA Controller"), u"[Disabled]") << Screen();
  EXPECT_FALSE(ScreenShows(u"SATA Mode")) << Screen();
  EXPECT_FALSE(ScreenShows(u"Hot Plug")) << Screen();
}

TEST_F(TextBrowser, OrderedListIsReorderedInItsPopup) {
  AddTestDevice(ByteVector{1, 2, 3});
  Start();
  OpenTestDevice();
  ASSERT_EQ(ValueOf(u"Boot Sequence"), u"[First]") << Screen();
  EXPECT_TRUE(ScreenShows(u"[Second]")) << Screen();
  Key(kEnter);
  Key(ScanCode::Down);
  Key(ScanCode::Down);
  // '+' moves the chosen entry up; at the top it stays.
  Key(u'+');
  Key(u'+');
  Key(u'+');
  Key(ScanCode::Escape);
  EXPECT_EQ(ValueOf(u"Boot Sequence"), u"[Third]") << Screen();
  EXPECT_EQ(Cached(Control(0x101).variable, 0, 3), (ByteVector{3, 1, 2}));
}

TEST_F(TextBrowser, AnInconsistentValueHoldsTheFocusWithItsMessage) {
  AddTestDevice({});
  Start();
  OpenTestDevice();
  FocusPrompt(u"Retries");
  Keys(u"13");
  Key(kEnter);
  EXPECT_EQ(ValueOf(u"Retries"), u"13") << Screen();
  Key(ScanCode::Up);
  EXPECT_TRUE(ScreenShows(u"Thirteen retries are not allowed")) << Screen();
  Key(kEnter);
  EXPECT_EQ(FocusedPrompt(), u"Retries") << Screen();

  Keys(u"12");
  Key(kEnter);
  Key(ScanCode::Up);
  EXPECT_FALSE(ScreenShows(u"Thirteen retries are not allowed")) << Screen();
  // The check itself has no row of its own.
  for (const auto& control :
       post::RunningTextApplication()->CurrentPage()->main_frame().controls()) {
    EXPECT_NE(control->record().type, engine::ControlType::InconsistentIf);
  }
  EXPECT_EQ(FocusedPrompt(), u"Lane Width") << Screen();
}

// A stored value that no option has is replaced by the default over the whole width.
TEST_F(TextBrowser, AOneOfRepairsAllBytesOfAStrayValue) {
  AddTestDevice(ByteVector{1, 2, 3, 0, 0x07, 0x00, 0x05, 0x00});
  Start();
  OpenTestDevice();
  EXPECT_EQ(ValueOf(u"Lane Width"), u"[Wide]") << Screen();
  EXPECT_EQ(Cached(Control(0x102).variable, 4, 4), (ByteVector{2, 0, 0, 0}));
}

// Once setup has started, date and numeric rows draw nothing and keys leave numbers alone.
TEST_F(TextBrowser, AfterTheSetupStartHookNumbersOnlyRefresh) {
  post::InstallDateTimeRefresh();
  Start();
  for (int tab = 0; tab < 5; ++tab) Key(ScanCode::Right);
  ASSERT_EQ(CurrentTab(), u"Boot") << Screen();
  FocusPrompt(u"Num Lock at Boot");
  EXPECT_EQ(ValueOf(u"POST Delay (seconds)"), u"") << Screen();
  Key(ScanCode::Up);
  EXPECT_EQ(FocusedPrompt(), u"") << Screen();
  Key(u'+');
  Keys(u"9");
  Key(kEnter);
  EXPECT_EQ(Cached(variable::kBootTimeout, 0, 2), (ByteVector{3, 0}));
  post::TextApplicationStatus().date_time_refresh = false;
}

TEST_F(TextBrowser, AConsoleWithoutTheLargeModeGetsTheSmallLayout) {
  post::SetScreenSize(post::kSmallScreenColumns, post::kSmallScreenRows);
  Start();
  EXPECT_EQ(firmware.console.Columns(), post::kSmallScreenColumns);
  // The help and the key legend start at column 54 of 80.
  constexpr size_t kHelpColumn = 54;
  EXPECT_TRUE(firmware.console.Row(13).substr(kHelpColumn).starts_with(u"→←: Select Screen"))
      << Screen();
  Key(ScanCode::Right);
  EXPECT_EQ(CurrentTab(), u"Main") << Screen();
  EXPECT_TRUE(ScreenShows(u"System Language")) << Screen();
}

TEST_F(TextBrowser, AFormSetPublishedWhileTheBrowserRunsGetsItsPage) {
  Start();
  const size_t pages = post::RunningTextApplication()->page_count();
  AddTestDevice({});
  // The change is taken up after the next action.
  Key(ScanCode::Down);
  Key(ScanCode::Down);
  EXPECT_EQ(post::RunningTextApplication()->page_count(), pages + 1);
  OpenTestDevice();
  EXPECT_TRUE(ScreenShows(u"Boot Sequence")) << Screen();
}

// Forms that go while their page is shown leave the browser on the nearest page that stays, and
// it goes on from there.
class ShownFormsGo : public TextBrowser {
 protected:
  test::ConfigDriver& ShowSubPage() {
    test::ConfigDriver& device = AddPagedDevice();
    Start();
    OpenPagedDevice();
    FocusPrompt(u"Port Details");
    Key(kEnter);
    EXPECT_TRUE(ScreenShows(u"Port Enabled")) << Screen();
    return device;
  }

  void ExpectShownAndGoingOn(StringView page, StringView row) {
    Key(ScanCode::Down);  // Changes are taken up after an action.
    EXPECT_EQ(CurrentTab(), page) << Screen();
    EXPECT_TRUE(ScreenShows(row)) << Screen();
    EXPECT_FALSE(ScreenShows(u"Port Enabled")) << Screen();
    Key(ScanCode::Escape);
    Key(ScanCode::Right);
    EXPECT_EQ(CurrentTab(), u"Main") << Screen();
    EXPECT_TRUE(ScreenShows(u"System Language")) << Screen();
  }
};

TEST_F(ShownFormsGo, ASubPageThatGoesLeavesItsParentShown) {
  ASSERT_EQ(ShowSubPage().UpdateForms(PagedDeviceForms(/*with_sub_page=*/false)), Status::Success);
  ExpectShownAndGoingOn(u"Port Device", u"► Port Details");
  OpenPagedDevice();
  FocusPrompt(u"Port Details");
  Key(kEnter);  // The link leads nowhere now.
  EXPECT_EQ(CurrentTab(), u"Port Device") << Screen();
  EXPECT_TRUE(ScreenShows(u"► Port Details")) << Screen();
}

TEST_F(ShownFormsGo, AFormSetThatGoesLeavesTheFirstTabShown) {
  ASSERT_EQ(ShowSubPage().RemoveForms(), Status::Success);
  ExpectShownAndGoingOn(u"My Favorites", u"My Favorites  Main  Tuning");
}

TEST_F(TextBrowser, LockKeysThatNothingTakesCountAsHandled) {
  Start();
  post::TextApplication& browser = *post::RunningTextApplication();
  constexpr uint32_t kCapsLock = 31;
  const struct {
    const char* name;
    KeyRecord key;
    bool handled;
  } cases[] = {
      {"Caps Lock", {.key_code = kCapsLock}, true},
      {"a modifier alone", {}, true},
      {"a letter", {.character = u'x'}, false},
      {"the exit key", {.scan_code = kExitKey}, true},
  };
  for (const auto& test : cases) {
    post::ActionRecord action{.kind = post::ActionRecord::Kind::Key, .key = test.key};
    EXPECT_EQ(browser.OnAction(action), post::HandledIf(test.handled)) << test.name;
  }
}

TEST_F(TextBrowser, EveryPageKeepsItsPlaceInThePageList) {
  Start();
  const post::TextApplication& browser = *post::RunningTextApplication();
  ASSERT_EQ(browser.page_count(), engine::Forms().pages.size());
  for (const engine::PageRecord& page : engine::Forms().pages) {
    const post::UiPage* shown = browser.Page(page.id);
    EXPECT_EQ(shown != nullptr, page.hii_handle != nullptr) << page.id;
    if (shown) EXPECT_EQ(shown->index(), page.id);
  }
}

}  // namespace
