// Other drivers' forms in setup: reached from the Advanced tab, edited through their callbacks,
// added and withdrawn while setup runs.

#include <cstring>
#include <list>
#include <optional>
#include <string>

#include "driver/entry.h"
#include "platform/event.h"
#include "platform/protocol.h"
#include "platform/protocols/engine_service.h"
#include "platform/variable.h"
#include "tests/firmware/firmware.h"
#include "tests/frontend/setup_fixture.h"
#include "tests/support/config_driver.h"
#include "tests/support/ifr_builder.h"

namespace {

using Call = test::ConfigDriver::Call;
using Type = ifr::ValueType;
using efi::BrowserAction;

constexpr Guid kWidgetFormSet{"5D1E2C3B-8A47-4F6E-9B10-2C4D6E8F0A13"};
constexpr Guid kOtherWidgetFormSet{"B41C7E09-2D6A-4F83-9E5B-70A3C1D8F264"};
constexpr ifr::VarStoreId kStore = 1;
constexpr ifr::QuestionId kFan = 1, kLevel = 2, kMode = 3, kReading = 4, kCounter = 5;
// The driver signals this group when its counter has moved on.
constexpr Guid kCounterMoved{"0C6E5A2D-91B4-4F37-8E0A-5D2B7C13F948"};

const std::vector<String> kStrings = {u"Widget Settings",
                                      u"Options of the widget.",
                                      u"Fan Override",
                                      u"Level",
                                      u"Mode",
                                      u"Quiet",
                                      u"Loud",
                                      u"Reading",
                                      u"Counter"};
enum : uint16_t {
  kTitle = 2,
  kHelp,
  kFanPrompt,
  kLevelPrompt,
  kModePrompt,
  kQuiet,
  kLoud,
  kReadingPrompt,
  kCounterPrompt
};

// What a driver may change of its forms while they are shown.
struct WidgetVariant {
  bool noted = false;  // A line of text follows the level.
  bool with_fan = true;
};

ByteVector WidgetForms(WidgetVariant variant = {}) {
  using ifr::QuestionFlags;
  test::Ifr fan;
  if (variant.with_fan)
    fan.Checkbox({kFan, kStore, 0, QuestionFlags::Interactive, kFanPrompt}).End();
  test::Ifr forms;
  forms.FormSet(kWidgetFormSet, kTitle, kHelp)
      .VarStore(kStore, kWidgetFormSet, "WidgetConfig", 8)
      .Form(1, kTitle)
      .Append(fan.Opcodes())
      .Numeric({kLevel, kStore, 1, QuestionFlags::Interactive, kLevelPrompt}, Type::Uint8, 0, 100)
      .End()
      .Append(variant.noted ? test::Ifr{}.Text(kHelp).Opcodes() : ByteVector{})
      .OneOf({kMode, kStore, 4, QuestionFlags::None, kModePrompt}, Type::Uint32)
      .Option(kQuiet, 0x12345678, 0, Type::Uint32)
      .Option(kLoud, 0x9ABCDEF0, 0, Type::Uint32)
      .Default(0, 0x9ABCDEF0, Type::Uint32)
      .End()
      // Read again every second.
      .Numeric({kReading, kStore, 3, QuestionFlags::ReadOnly, kReadingPrompt}, Type::Uint8)
      .Add(ifr::Op::Refresh, uint8_t{1})
      .End()
      .Numeric({kCounter, kStore, 2, QuestionFlags::ReadOnly, kCounterPrompt}, Type::Uint8)
      .Add(ifr::Op::RefreshId, kCounterMoved)
      .End();
  return forms.End(2).Package();
}

class DriverForms : public SetupTest {
 protected:
  test::ConfigDriver& AddWidget() {
    test::ConfigDriver& driver = drivers_.emplace_back(WidgetForms(), kStrings, 7);
    driver.buffer = {0, 10, 0, 0, 0x99, 0x99, 0x99, 0x99};  // The mode matches no option.
    return driver;
  }
  bool OpenWidget() {
    ClickText(u"Advanced");
    if (!Shows(u"Widget Settings")) return false;
    ClickText(u"Widget Settings");
    return Shows(u"Fan Override");
  }
  // A form set whose one question, "Fan Override", is a password of up to `length` characters
  // in a store of `size` bytes, all zero.
  test::ConfigDriver& AddVault(uint16_t size, ifr::QuestionFlags flags, uint16_t length) {
    constexpr Guid kVaultFormSet{"8E2B6C41-3D57-4A90-B1F8-27C9E05D4A6B"};
    test::Ifr forms;
    forms.FormSet(kVaultFormSet, kTitle, kHelp)
        .VarStore(kStore, kVaultFormSet, "VaultConfig", size)
        .Form(1, kTitle)
        .Password({1, kStore, 0, flags, kFanPrompt}, 0, length)
        .End();
    test::ConfigDriver& driver = drivers_.emplace_back(forms.End(2).Package(), kStrings, 8);
    driver.buffer = ByteVector(size, 0);
    return driver;
  }
  uint64_t Cached(StringView prompt) const {
    const frontend::ElementNode* row = Row(prompt);
    return row ? frontend::ReadQuestionNumber(frontend::QuestionRow::Of(*row)->question().control)
               : ~uint64_t{0};
  }

  std::list<test::ConfigDriver> drivers_;
};

TEST_F(DriverForms, TheFormsOpenFromTheAdvancedTabAndAnUnknownChoiceIsMendedInFull) {
  AddWidget();
  BootToSetup();
  ASSERT_TRUE(OpenWidget());
  EXPECT_TRUE(Shows(u"Advanced\\Widget Settings"));
  // The stored mode is no option: the default takes its place, all four of its bytes.
  EXPECT_EQ(ValueOf(u"Mode"), u"Loud");
  EXPECT_EQ(Cached(u"Mode"), 0x9ABCDEF0);
  Screenshot("driver_forms_widget");

  Press(Key::Escape);
  EXPECT_TRUE(Shows(u"CPU Configuration"));
  EXPECT_TRUE(FocusIsOn(u"Widget Settings"));
}

TEST_F(DriverForms, AValueThatTheDriverRefusesDoesNotStay) {
  test::ConfigDriver& driver = AddWidget();
  driver.on_callback = [](const Call& call, void*, efi::BrowserActionRequest&) {
    if (call.action != BrowserAction::Changing) return Status::Success;
    return call.value > 50 ? Status::InvalidParameter : Status::Success;
  };
  BootToSetup();
  ASSERT_TRUE(OpenWidget());

  FocusRow(u"Level");
  Press(kBackspace);
  Press(kBackspace);
  Type(u"70");
  Press(kEnter);
  EXPECT_EQ(Cached(u"Level"), 10);
  EXPECT_EQ(ValueOf(u"Level"), u"10");

  Press(kBackspace);
  Press(kBackspace);
  Type(u"30");
  Press(kEnter);
  EXPECT_EQ(Cached(u"Level"), 30);

  // A switch that the driver will not turn on stays off.
  driver.on_callback = [](const Call& call, void*, efi::BrowserActionRequest&) {
    return call.action == BrowserAction::Changing && call.question == kFan ? Status::AccessDenied
                                                                           : Status::Success;
  };
  const gfx::IntPoint fan = Locate(u"Fan Override");
  Click({597, fan.y});
  EXPECT_EQ(Cached(u"Fan Override"), 0);
  EXPECT_TRUE(std::ranges::any_of(driver.calls, [](const Call& call) {
    return call.question == kFan && call.action == BrowserAction::Changing && call.value == 1;
  }));
}

TEST_F(DriverForms, FormsAddedAndWithdrawnWhileSetupRunsComeAndGoAtOnce) {
  BootToSetup();
  ClickText(u"Advanced");
  EXPECT_FALSE(Shows(u"Widget Settings"));

  test::ConfigDriver& driver = AddWidget();
  Settle();
  EXPECT_TRUE(Shows(u"Widget Settings"));
  ClickText(u"Widget Settings");
  EXPECT_TRUE(Shows(u"Fan Override"));

  // Withdrawn while its page is shown: setup goes back to where the link was.
  ASSERT_EQ(firmware.hii.Remove(driver.hii_handle), Status::Success);
  Settle();
  EXPECT_FALSE(Shows(u"Fan Override"));
  EXPECT_FALSE(Shows(u"Widget Settings"));
  EXPECT_TRUE(Shows(u"CPU Configuration"));
  EXPECT_TRUE(AdvancedFrameShown());
  EXPECT_FALSE(ReadFocusedRow().empty());
}

TEST_F(DriverForms, WhatADriverAsksOfTheBrowserIsDone) {
  using Request = efi::BrowserActionRequest;
  test::ConfigDriver& driver = AddWidget();
  Request answer = Request::None;
  driver.on_callback = [&answer](const Call& call, void*, Request& request) {
    if (call.action == BrowserAction::Changed && call.question == kLevel) request = answer;
    return Status::Success;
  };
  BootToSetup();

  const std::pair<Request, bool> cases[] = {{Request::FormApply, true},
                                            {Request::FormDiscard, true},
                                            {Request::FormSubmitExit, false},
                                            {Request::FormDiscardExit, false}};
  for (const auto& [request, stays] : cases) {
    ASSERT_TRUE(OpenWidget());
    answer = request;
    FocusRow(u"Level");
    Press(kBackspace);
    Press(kBackspace);
    Type(u"42");
    Press(kEnter);
    EXPECT_EQ(Shows(u"Advanced\\Widget Settings"), stays) << static_cast<int>(request);
    EXPECT_TRUE(AdvancedFrameShown());
    // Applied or submitted, the value has reached the driver.
    const bool written = request == Request::FormApply || request == Request::FormSubmitExit;
    EXPECT_EQ(driver.buffer[1] == 42, written) << static_cast<int>(request);
    if (stays) {
      EXPECT_EQ(ValueOf(u"Level"), written ? u"42" : u"10");
      Press(Key::Escape);
    }
    driver.buffer[1] = 10;
  }
}

// A driver that asks on the text console while it takes its settings, as the stock network
// drivers do when they refuse an address: the question is on the screen and the user's key reaches
// it; then the setup comes back as it was.
TEST_F(DriverForms, ADriversConsolePromptDuringASaveIsShownAndAnswered) {
  test::ConfigDriver& driver = AddWidget();
  std::optional<char16_t> answer;
  driver.on_route = [&answer](const char16_t*) {
    efi::SimpleTextOutputProtocol* out = SystemTable().con_out;
    (void)out->OutputString(out, u"Invalid IP address!");
    efi::SimpleTextInputProtocol* in = SystemTable().con_in;
    efi::InputKey key{};
    while (Failed(in->ReadKeyStroke(in, &key))) {
    }
    answer = key.character;
    return Status::InvalidParameter;
  };
  BootToSetup();
  ASSERT_TRUE(OpenWidget());
  // Nothing that is written on the console while the setup runs reaches the screen.
  EXPECT_FALSE(firmware.console.Shows(u"Invalid IP address!"));
  FocusRow(u"Level");
  Press(kBackspace);
  Type(u"5");
  Press(kEnter);
  Press(Key::F10);
  ClickText(u"Ok");
  EXPECT_TRUE(firmware.console.Shows(u"Invalid IP address!")) << firmware.console.Dump();
  EXPECT_EQ(answer, std::nullopt);

  Press(kEnter);
  EXPECT_EQ(answer, kEnter);
  // The refusal is told in the setup's own box, over the setup's picture.
  EXPECT_TRUE(Shows(u"Submit error"));
  ClickText(u"Ok");
  EXPECT_TRUE(Shows(u"Advanced\\Widget Settings"));
  EXPECT_FALSE(WasReset());
  Screenshot("driver_forms_after_console_prompt");
}

// A password that its question has no room for is not taken: the user is told, and the dialog
// comes back, rather than closing as if it had been stored.
TEST_F(DriverForms, APasswordThatCannotBeStoredIsToldAndTheDialogComesBack) {
  AddVault(4, ifr::QuestionFlags::None, 0);
  BootToSetup();
  ClickText(u"Advanced");
  ClickText(u"Widget Settings");
  ASSERT_TRUE(Shows(u"Fan Override"));
  ClickText(u"Fan Override");
  ASSERT_TRUE(Shows(u"Create New Password"));
  ClickText(u"Ok");
  EXPECT_TRUE(Shows(u"The password could not be stored."));
  Screenshot("password_not_stored");
  ClickText(u"Ok");
  EXPECT_TRUE(Shows(u"Create New Password"));
}

// Loading the standard defaults leaves a question that has none, whatever other stores it has a
// default in: neither the screen nor the driver gets a zero that may lie below its minimum.
TEST_F(DriverForms, AQuestionWithoutAStandardDefaultKeepsItsValueUnderF5) {
  constexpr Guid kGaugeFormSet{"3A9F0E52-6C1B-4D87-A2E4-918B5C7D0F26"};
  constexpr uint16_t kManufacturingStore = 0x20, kOtherStore = 1;
  test::Ifr forms;
  forms.FormSet(kGaugeFormSet, kTitle, kHelp)
      .VarStore(kStore, kGaugeFormSet, "GaugeConfig", 3)
      .Form(1, kTitle)
      .Numeric({kFan, kStore, 0, ifr::QuestionFlags::None, kFanPrompt}, Type::Uint8, 10, 90)
      .Default(kManufacturingStore, 40)
      .End()
      .Numeric({kLevel, kStore, 1, ifr::QuestionFlags::None, kLevelPrompt}, Type::Uint8, 10, 90)
      .Default(kOtherStore, 50)
      .End()
      .Numeric({kMode, kStore, 2, ifr::QuestionFlags::None, kModePrompt}, Type::Uint8, 10, 90)
      .Default(0, 60)
      .End();
  test::ConfigDriver& driver = drivers_.emplace_back(forms.End(2).Package(), kStrings, 9);
  driver.buffer = {25, 35, 45};
  BootToSetup();
  ASSERT_TRUE(OpenWidget());

  Press(Key::F5);
  ClickText(u"Ok");
  EXPECT_EQ(ValueOf(u"Fan Override"), u"25");
  EXPECT_EQ(ValueOf(u"Level"), u"35");
  EXPECT_EQ(ValueOf(u"Mode"), u"60");
  Press(Key::F10);
  ClickText(u"Ok");
  EXPECT_EQ(driver.buffer, (ByteVector{25, 35, 60}));
}

// A password that the question's driver refuses is not kept: the user is told, and may try again.
TEST_F(DriverForms, APasswordThatTheDriverRefusesIsToldAndTheDialogComesBack) {
  test::ConfigDriver& driver = AddVault(16, ifr::QuestionFlags::Interactive, 8);
  driver.on_callback = [](const Call& call, void*, efi::BrowserActionRequest&) {
    return call.action == BrowserAction::Changing ? Status::AccessDenied : Status::Success;
  };
  BootToSetup();
  ASSERT_TRUE(OpenWidget());
  ClickText(u"Fan Override");
  ASSERT_TRUE(Shows(u"Create New Password"));
  for (int field = 0; field < 2; ++field) {
    Type(u"abc");
    Press(kEnter);
  }
  ClickText(u"Ok");
  EXPECT_TRUE(Shows(u"The password was not accepted."));
  Screenshot("password_refused");
  ClickText(u"Ok");
  EXPECT_TRUE(Shows(u"Create New Password"));
  EXPECT_FALSE(Shows(u"Enter Current Password"));
  Press(Key::Escape);
  Press(Key::F10);
  ClickText(u"Ok");
  EXPECT_EQ(driver.buffer, ByteVector(16, 0));
}

TEST_F(DriverForms, SendFormShowsTheDriversFormsAndNoneOfTheBoards) {
  test::ConfigDriver& driver = AddWidget();
  firmware.clock.Start([&] {
    ASSERT_EQ(SetupEngineEntry(firmware.image), Status::Success);
    auto* browser = LocateProtocol<efi::FormBrowser2Protocol>();
    ASSERT_TRUE(browser);
    (void)browser->SendForm(browser, &driver.hii_handle, 1, nullptr, 0, nullptr, nullptr);
  });
  ASSERT_TRUE(RunUntil([] { return !ReadScreenTexts().empty(); }, Seconds(10)))
      << firmware.debug_log;
  Settle();
  Screenshot("driver_forms_send_form");
  EXPECT_TRUE(AdvancedFrameShown());
  EXPECT_TRUE(Shows(u"Fan Override"));
  EXPECT_FALSE(Shows(u"CPU Configuration"));
  EXPECT_FALSE(Shows(u"Boot"));

  FocusRow(u"Level");
  Press(kBackspace);
  Press(kBackspace);
  Type(u"33");
  Press(kEnter);
  EXPECT_EQ(Cached(u"Level"), 33);
}

TEST_F(DriverForms, ARowWithARefreshIntervalFollowsItsDriver) {
  test::ConfigDriver& driver = AddWidget();
  BootToSetup();
  ASSERT_TRUE(OpenWidget());
  EXPECT_EQ(ValueOf(u"Reading"), u"0");
  EXPECT_EQ(RowState(u"Reading"), toolkit::ControlState::Disabled);

  driver.buffer[3] = 77;
  RunFor(Milliseconds(2500));
  EXPECT_EQ(ValueOf(u"Reading"), u"77");
}

// A driver that publishes its forms again from its callback, as drivers do to show the effect of
// a change: the page is built again, and the focus stays on the row that was edited.
TEST_F(DriverForms, TheFocusStaysOnTheEditedRowWhenTheDriverUpdatesItsForms) {
  test::ConfigDriver& driver = AddWidget();
  driver.on_callback = [&driver, this](const Call& call, void*, efi::BrowserActionRequest&) {
    if (call.action != BrowserAction::Changed) return Status::Success;
    // A change of the level adds a line; turning the fan on takes its own row away.
    const WidgetVariant variant{.noted = true, .with_fan = call.question != kFan};
    return firmware.hii.Update(driver.hii_handle, WidgetForms(variant));
  };
  BootToSetup();
  ASSERT_TRUE(OpenWidget());
  FocusRow(u"Level");
  Press(kBackspace);
  Type(u"5");
  Press(kEnter);
  EXPECT_EQ(Cached(u"Level"), 15);
  EXPECT_TRUE(Shows(u"Options of the widget."));
  EXPECT_TRUE(FocusIsOn(u"Level"));
  Press(Key::Down);
  EXPECT_TRUE(FocusIsOn(u"Mode"));

  // The row that had the focus has gone: the one that takes its place has it.
  FocusRowFromTop(u"Fan Override");
  Press(kEnter);
  EXPECT_FALSE(Shows(u"Fan Override"));
  EXPECT_TRUE(FocusIsOn(u"Level"));
}

// Whatever changes the values under a shown page, the page shows them at its next refresh.
TEST_F(DriverForms, ARowThatItsDriverRefreshesByEventFollowsIt) {
  test::ConfigDriver& driver = AddWidget();
  BootToSetup();
  ASSERT_TRUE(OpenWidget());
  EXPECT_EQ(ValueOf(u"Counter"), u"0");

  driver.buffer[2] = 5;
  ASSERT_EQ(SignalEventGroup(kCounterMoved), Status::Success);
  RunFor(Milliseconds(1500));
  EXPECT_EQ(ValueOf(u"Counter"), u"5");
}

TEST_F(DriverForms, DefaultsThatAnotherDriverLoadsAreShownWithWhatTheyHideOrShow) {
  BootToSetup();
  Open(u"Advanced", {u"Onboard Devices"});
  Click({691, Locate(u"Serial Port").y});
  ASSERT_FALSE(Shows(u"I/O Address (hex)"));
  FocusRowFromTop(u"LAN Controller");
  Press(kEnter);
  ASSERT_EQ(RowState(u"Network Stack"), toolkit::ControlState::Disabled);

  auto* service = LocateProtocol<EngineServiceProtocol>();
  ASSERT_TRUE(service);
  service->LoadStandardDefaults();
  RunFor(Milliseconds(1500));
  EXPECT_TRUE(Shows(u"I/O Address (hex)"));
  EXPECT_EQ(RowState(u"Network Stack"), toolkit::ControlState::Normal);
  EXPECT_TRUE(FocusIsOn(u"LAN Controller"));
}

// Damaged forms, cut short anywhere, are a driver's fault: setup goes on without them.
TEST_F(DriverForms, DamagedFormsAddedWhileSetupRunsLeaveSetupWorking) {
  BootToSetup();
  const ByteVector whole = WidgetForms();
  uint8_t slot = 10;
  for (size_t cut = 8; cut < whole.size(); cut += 7) {
    SCOPED_TRACE(cut);
    ByteVector damaged{whole.begin(), whole.begin() + cut};
    // The package's own header says how long it is now; the opcodes in it are cut anywhere.
    const auto header = efi::HiiPackageHeader::Make(efi::HiiPackageType::Forms, cut);
    std::memcpy(damaged.data(), &header, sizeof header);
    test::ConfigDriver& driver = drivers_.emplace_back(damaged, kStrings, slot++);
    ASSERT_TRUE(driver.hii_handle);
    Settle();
    ClickText(u"Advanced");
    EXPECT_TRUE(Shows(u"CPU Configuration"));
    // A form set that does not end is refused whole.
    EXPECT_FALSE(Shows(u"Widget Settings"));
    EXPECT_TRUE(AdvancedFrameShown());
    ASSERT_EQ(firmware.hii.Remove(driver.hii_handle), Status::Success);
    Settle();
  }
}

// A driver's conditions on a difference: numbers compare by the sign of the difference, so a
// value below its bound counts as less, and ONES (-1) lies below ONE.
TEST_F(DriverForms, ConditionsOnADifferenceGetTheDriversAnswer) {
  using ifr::Op;
  constexpr Guid kBoundFormSet{"C5E28A17-4B93-4D06-8F1A-3E7D90B2C461"};
  test::Ifr forms;
  forms.FormSet(kBoundFormSet, kTitle, kHelp)
      .VarStore(kStore, kBoundFormSet, "BoundConfig", 4)
      .Form(1, kTitle)
      // Refused below 5: (THIS - 5) < 0.
      .Numeric({kFan, kStore, 0, ifr::QuestionFlags::None, kFanPrompt}, Type::Uint8, 0, 100)
      .NoSubmitIf(kHelp)
      .Add(Op::This)
      .Uint64(5)
      .Add(Op::Subtract)
      .Add(Op::Zero)
      .Add(Op::LessThan)
      .End(2)
      .SuppressIf()
      .Add(Op::Ones)
      .Add(Op::One)
      .Add(Op::GreaterThan)
      .Numeric({kLevel, kStore, 1, ifr::QuestionFlags::None, kLevelPrompt}, Type::Uint8, 0, 100)
      .End(2);
  test::ConfigDriver& driver = drivers_.emplace_back(forms.End(2).Package(), kStrings, 9);
  driver.buffer = {3, 0, 0, 0};
  BootToSetup();
  ASSERT_TRUE(OpenWidget());
  EXPECT_TRUE(Shows(u"Level"));

  Press(Key::F10);
  ClickText(u"Ok");
  EXPECT_TRUE(Shows(u"Submit error"));
  EXPECT_TRUE(Shows(u"Options of the widget."));
  EXPECT_FALSE(WasReset());
  Press(kEnter);

  FocusRow(u"Fan Override");
  Press(kBackspace);
  Type(u"7");
  Press(kEnter);
  Press(Key::F10);
  ClickText(u"Ok");
  ASSERT_TRUE(WasReset());
  EXPECT_EQ(driver.buffer, (ByteVector{7, 0, 0, 0}));
}

// A question whose store its form set does not declare, or whose store ends before it does, has no
// place to keep a value: it is shown grey, and neither the board's settings nor the driver's store
// take what is typed there.
TEST_F(DriverForms, AQuestionWithoutAPlaceInAStoreIsGreyAndWritesNothing) {
  constexpr Guid kLooseFormSet{"2F6B1D84-7C3E-4A59-9E20-B1D4C6A87E35"};
  constexpr ifr::VarStoreId kUndeclared = 9;
  test::Ifr forms;
  forms.FormSet(kLooseFormSet, kTitle, kHelp)
      .VarStore(kStore, kLooseFormSet, "LooseConfig", 4)
      .Form(1, kTitle)
      .Numeric({kFan, kUndeclared, 0, ifr::QuestionFlags::None, kFanPrompt}, Type::Uint8, 0, 100)
      .End()
      .Numeric({kLevel, kStore, 3, ifr::QuestionFlags::None, kLevelPrompt}, Type::Uint16, 0, 900)
      .End();
  test::ConfigDriver& driver = drivers_.emplace_back(forms.End(2).Package(), kStrings, 9);
  driver.buffer = {1, 2, 3, 4};
  SetupVariable setup = StoredSetup();
  setup.num_lock_at_boot = 1;
  StoreSetup(setup);
  BootToSetup();
  ASSERT_TRUE(OpenWidget());

  EXPECT_EQ(RowState(u"Fan Override"), toolkit::ControlState::Disabled);
  EXPECT_EQ(RowState(u"Level"), toolkit::ControlState::Disabled);
  // Neither shows what lies in another store or past the end of its own.
  EXPECT_EQ(ValueOf(u"Fan Override"), u"0");
  EXPECT_EQ(ValueOf(u"Level"), u"0");
  for (const StringView prompt : {u"Fan Override", u"Level"}) {
    Click({691, Locate(prompt).y});
    Type(u"77");
  }
  EXPECT_EQ(ValueOf(u"Fan Override"), u"0");
  Press(Key::F10);
  EXPECT_FALSE(Shows(u"Num Lock at Boot"));
  EXPECT_TRUE(Shows(u"You have not made any changes"));
  ClickText(u"Ok");
  EXPECT_FALSE(Shows(u"Submit error"));
  ASSERT_TRUE(WasReset());
  const SetupVariable after = StoredSetup();
  EXPECT_EQ(after.num_lock_at_boot, 1);
  EXPECT_EQ(std::memcmp(&after, &setup, sizeof setup), 0);
  EXPECT_EQ(driver.buffer, (ByteVector{1, 2, 3, 4}));
}

// A UEFI variable that its form set declares but NVRAM does not hold yet is created by the first
// save at its declared size, with zeros where nothing was edited.
TEST_F(DriverForms, AStoreThatDoesNotExistYetIsCreatedWhole) {
  constexpr Guid kFreshFormSet{"6A3E90C2-15B7-4D8F-A46C-E07B2D9F1C58"};
  constexpr uint32_t kAttributes = efi::kVariableNonVolatile | efi::kVariableBootServiceAccess;
  test::Ifr forms;
  forms.FormSet(kFreshFormSet, kTitle, kHelp)
      .EfiVarStore(kStore, kFreshFormSet, "FreshVar", 4, kAttributes)
      .Form(1, kTitle)
      .Numeric({kFan, kStore, 1, ifr::QuestionFlags::None, kFanPrompt}, Type::Uint8, 0, 100)
      .End();
  drivers_.emplace_back(forms.End(2).Package(), kStrings, 9);
  ASSERT_FALSE(GetVariable(u"FreshVar", kFreshFormSet));
  BootToSetup();
  ASSERT_TRUE(OpenWidget());
  EXPECT_EQ(ValueOf(u"Fan Override"), u"0");

  FocusRow(u"Fan Override");
  Press(kBackspace);
  Type(u"33");
  Press(kEnter);
  Press(Key::F10);
  ClickText(u"Ok");
  ASSERT_TRUE(WasReset());
  EXPECT_EQ(GetVariable(u"FreshVar", kFreshFormSet).value_or({}), (ByteVector{0, 33, 0, 0}));
}

// Drivers that add more variables than the engine keeps while setup runs: setup says so on its own
// screen, and goes on with all of them.
TEST_F(DriverForms, VariablesPastTheLimitAreToldInSetupWhichGoesOn) {
  BootToSetup();
  ClickText(u"Advanced");
  test::Ifr forms;
  forms.FormSet(kWidgetFormSet, kTitle, kHelp);
  constexpr ifr::VarStoreId kStores = 300;
  for (ifr::VarStoreId id = 1; id <= kStores; ++id) {
    forms.VarStore(id, kWidgetFormSet, "Store" + std::to_string(id), 1);
  }
  forms.Form(1, kTitle).Checkbox({kFan, kStores, 0, ifr::QuestionFlags::None, kFanPrompt}).End();
  drivers_.emplace_back(forms.End(2).Package(), kStrings, 7);
  Settle();
  EXPECT_TRUE(Shows(u"Reached FBE Maximum supported variables"));
  Screenshot("variable_limit");
  // The notice goes by itself after 20 seconds.
  RunFor(Seconds(19));
  EXPECT_TRUE(Shows(u"Reached FBE Maximum supported variables"));
  RunFor(Seconds(2));
  EXPECT_FALSE(Shows(u"Reached FBE Maximum supported variables"));
  EXPECT_TRUE(AdvancedFrameShown());
  ClickText(u"Widget Settings");
  EXPECT_TRUE(Shows(u"Fan Override"));

  // Ok closes it sooner, and the box that follows it is not cut short by the notice's time.
  forms = test::Ifr{};
  forms.FormSet(kOtherWidgetFormSet, kTitle, kHelp).VarStore(1, kOtherWidgetFormSet, "More", 1);
  drivers_.emplace_back(forms.Form(1, kTitle).End(2).Package(), kStrings, 8);
  Settle();
  ASSERT_TRUE(Shows(u"Reached FBE Maximum supported variables"));
  ClickText(u"Ok");
  EXPECT_FALSE(Shows(u"Reached FBE Maximum supported variables"));
  Press(Key::F10);
  ASSERT_TRUE(Shows(u"You have not made any changes"));
  RunFor(Seconds(25));
  EXPECT_TRUE(Shows(u"You have not made any changes"));
}

}  // namespace
