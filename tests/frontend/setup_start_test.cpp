// Entering setup over the engine, and what is kept of the values at its start.

#include <algorithm>

#include "engine/forms/model.h"
#include "engine/strings/languages.h"
#include "engine/variables/variable_cache.h"
#include "frontend/dialogs/hot_keys.h"
#include "frontend/dialogs/list_popup.h"
#include "frontend/dialogs/message_box.h"
#include "frontend/dialogs/progress_dialog.h"
#include "frontend/setup_screens.h"
#include "frontend/state.h"
#include "platform/protocol.h"
#include "tests/frontend/setup_fixture.h"
#include "toolkit/core/desktop.h"

namespace {

using SetupStart = SetupTest;

// The failure is armed after PowerOn and before Delete is pressed, so it strikes on the way into
// setup. The test then waits for a boot: setup has to give up, close its desktop, leave
// engine_started false and let the disk boot. If nothing boots within 30 seconds, the debug log
// and the console are printed.
TEST_F(SetupStart, WhenTheFormsCannotBeReadTheRunEndsAndTheMachineBoots) {
  PowerOn();
  firmware.faults.Fail("RegisterPackageNotify", Status::DeviceError);
  firmware.keyboard.Press(Key::Delete);
  ASSERT_TRUE(RunUntil([this] { return !booted.empty(); }, Seconds(30)))
      << firmware.debug_log << firmware.console.Dump();
  EXPECT_FALSE(toolkit::IsDesktopOpen());
  EXPECT_FALSE(frontend::State().engine_started);
  EXPECT_EQ(booted.front(), disk->Path());
}

// Start values and cache entries are matched to the variable records by index, so a new listing
// shifts them. If the setup record stood at index 2, it stands at 3 after the insertion, and
// CaptureSetupStartValues has to carry its old start value there.
TEST_F(SetupStart, TheStartValuesAreFoundByNameWhenTheVariablesAreListedAnew) {
  BootToSetup();
  const auto& records = engine::Forms().variables;
  const auto setup_record = std::ranges::find_if(records, [](const engine::VariableRecord& record) {
    return record.name == SetupVariable::kName && record.guid == SetupVariable::kGuid;
  });
  ASSERT_NE(setup_record, records.end());
  // An index is kept because the insertion below invalidates iterators into the list.
  const std::optional<size_t> setup = setup_record - records.begin();
  const ByteVector at_start = engine::VariableCache()[*setup];
  ASSERT_EQ(frontend::SetupStartValues()[*setup], at_start);

  // A later run lists a variable ahead of the others, and another that is new.
  auto& variables = engine::Forms().variables;
  // The copy keeps the GUID of the first record, so the name alone tells the two apart.
  engine::VariableRecord added = variables.front();
  added.name = u"AddedLater";
  variables.insert(variables.begin(), added);
  // The cache gets its new entry at the same place as the list, or every later index would point
  // to the wrong variable.
  engine::VariableArray& cache = engine::VariableCache();
  cache.insert(cache.begin(), ByteVector{7, 7});
  // The current value now differs from the start value. Otherwise a start value wrongly taken anew
  // from the cache would pass the last check.
  cache[*setup + 1][0] ^= 0xFF;
  frontend::CaptureSetupStartValues();

  const engine::VariableArray& start = frontend::SetupStartValues();
  EXPECT_EQ(start[0], (ByteVector{7, 7}));
  EXPECT_EQ(start[*setup + 1], at_start);
}

// The changed row prompt proves that German was in force before leaving, so en-US at the end is a
// change taken back and not one that never happened.
TEST_F(SetupStart, LeavingWithoutSavingTakesBackAChangeOfLanguage) {
  BootToSetup();
  FocusRow(u"System Language");
  Press(kEnter);
  ClickText(u"Deutsch");
  ASSERT_TRUE(Shows(u"Systemsprache"));

  frontend::AskExitToFrontPage();
  Settle();
  Press(kEnter);
  EXPECT_EQ(engine::LanguageState(), "en-US");
  // The front page, in the language that setup started in.
  EXPECT_TRUE(Shows(u"Continue"));
  EXPECT_FALSE(Shows(u"Fortfahren"));
}

// Setup is entered a second time while a changed value is still unsaved. The start values are
// copied first, so the last check compares with a snapshot and not with the live array.
TEST_F(SetupStart, EnteringAgainShowsTheFirstPageAndKeepsTheFirstStartValues) {
  BootToSetup();
  const engine::VariableArray at_start = frontend::SetupStartValues();
  Open(u"Advanced", {u"Onboard Devices"});
  const gfx::IntPoint audio = Locate(u"Audio Controller");
  // Locate gives the place of the prompt; the click goes to the value further right on the same
  // row.
  Click({691, audio.y});
  ASSERT_NE(engine::VariableCache(), at_start);

  EXPECT_EQ(frontend::EnterSetupScreens(), Status::Success);
  Settle();
  EXPECT_TRUE(AdvancedFrameShown());
  EXPECT_TRUE(FocusIsOn(u"System Language"));
  EXPECT_EQ(frontend::SetupStartValues(), at_start);
}

// Leaves by the Exit tab and waits for a reset or a boot, whichever comes first. Which of the two
// happened is for each test to check; the desktop must be closed either way.
class LeavingSetup : public SetupTest {
 protected:
  void SaveAndExit() {
    Open(u"Exit", {u"Save Changes & Exit"});
    Press(kEnter);
    ASSERT_TRUE(RunUntil([this] { return WasReset() || !booted.empty(); }, Seconds(30)));
    EXPECT_FALSE(toolkit::IsDesktopOpen());
  }
};

TEST_F(LeavingSetup, SavedChangesThatNeedNoResetAreStoredAndTheMachineBoots) {
  BootToSetup();
  Open(u"Boot");
  FocusRow(u"Num Lock at Boot");
  Press(kEnter);
  SaveAndExit();
  EXPECT_FALSE(WasReset());
  EXPECT_EQ(booted.size(), 1);
  EXPECT_EQ(StoredSetup().num_lock_at_boot, 0);
  // Other drivers' popups are the text console's again.
  const auto* post_manager = LocateProtocol<PostManagerProtocol>();
  // The check compares function pointers: after setup has closed its desktop, the protocol must no
  // longer lead other drivers to setup's own dialogs.
  ASSERT_TRUE(post_manager);
  EXPECT_NE(post_manager->PostMessageBox, &frontend::ShowMessageBoxTexts);
  EXPECT_NE(post_manager->ShowPopupMenu, &frontend::ShowListPopup);
  EXPECT_NE(post_manager->ShowProgressBox, &frontend::ProgressBoxEntry);
}

// Same way out as the test above, but with a setting whose change ends in a reset, and nothing may
// have booted before it.
TEST_F(LeavingSetup, ASavedChangeThatNeedsAResetResetsTheMachine) {
  BootToSetup();
  Open(u"Advanced", {u"CPU Configuration"});
  const gfx::IntPoint threads = Locate(u"Simultaneous Multithreading");
  Click({691, threads.y});
  SaveAndExit();
  EXPECT_TRUE(WasReset());
  EXPECT_TRUE(booted.empty());
}

// F8 at power-on: the list of devices, which setup shows before anything else.
class PowerOnBootMenu : public SetupTest {
 protected:
  // BootToSetup is not used here, as the device list comes up before the advanced frame. The first
  // text on the screen ends the wait.
  void PressF8AtPowerOn() {
    PowerOn();
    firmware.keyboard.Press(Key::F8);
    ASSERT_TRUE(RunUntil([] { return !ReadScreenTexts().empty(); }, Seconds(10)));
    Settle();
    ASSERT_TRUE(Shows(u"Please select boot device:"));
  }
};

TEST_F(PowerOnBootMenu, EnterSetupOpensSetupWithoutBooting) {
  PressF8AtPowerOn();
  Screenshot("boot_selection_list");
  ClickText(u"Enter Setup");
  EXPECT_TRUE(AdvancedFrameShown());
  EXPECT_TRUE(Shows(u"System Language"));
  EXPECT_TRUE(booted.empty());
}

TEST_F(PowerOnBootMenu, AChosenDeviceIsBooted) {
  // The loader has to be on the stick before the helper below powers the machine on.
  AddLoader(*stick);
  PressF8AtPowerOn();
  ClickText(u"UEFI: USB Drive (64MB)");
  ASSERT_EQ(booted.size(), 1);
  EXPECT_EQ(booted.front(), stick->Path());
}

TEST_F(PowerOnBootMenu, EscBootsTheFirstDevice) {
  PressF8AtPowerOn();
  Press(Key::Escape);
  ASSERT_EQ(booted.size(), 1);
  EXPECT_EQ(booted.front(), disk->Path());
}

}  // namespace
