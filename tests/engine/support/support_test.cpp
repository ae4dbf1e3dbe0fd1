#include "engine/questions/driver_call.h"
#include "engine/services/form_browser.h"
#include "engine/support/ansi_colours.h"
#include "engine/support/browser_data.h"
#include "engine/support/hob_list.h"
#include "engine/support/platform_services.h"
#include "engine/support/shift_state.h"
#include "engine/support/variable_config_access.h"
#include "engine/variables/config_string.h"
#include "engine/variables/variable_cache.h"
#include "platform/efi/component_name.h"
#include "platform/efi/storage.h"
#include "platform/key.h"
#include "platform/pool.h"
#include "platform/protocol.h"
#include "platform/variable.h"
#include "tests/firmware/firmware.h"
#include "tests/support/forms_model.h"
#include "tests/support/gtest.h"
#include "tests/support/ifr_builder.h"

namespace engine {
namespace {

constexpr Guid kGuid{"11111111-2222-3333-4444-555555555555"};

TEST(AnsiColours, GivesTheNumbersByTheirCount) {
  const auto parse = [](StringView text) -> std::string {
    const auto colours = ApplyAnsiColours(text);
    if (!colours) return "none";
    const auto number = [](auto n) { return n ? std::to_string(*n) : "-"; };
    return Format("%d: %s %s %s", colours->end, number(colours->first), number(colours->second),
                  number(colours->last));
  };
  EXPECT_EQ(parse(u"\x1B[1;37;44mtext"), "9: 1 37 44");
  EXPECT_EQ(parse(u"\x1B[1;33;m"), "7: 1 33 -");
  EXPECT_EQ(parse(u"\x1B[1;33m"), "6: 1 - 33");
  EXPECT_EQ(parse(u"\x1B[44m"), "4: - - 44");
  EXPECT_EQ(parse(u"\x1B[m"), "2: - - -");
  for (const StringView text : {u"m", u"\x1B", u"\x1B[1;37", u"\x1B[1;37;44;5;7m"}) {
    EXPECT_EQ(parse(text), "none");
  }
}

TEST(ShiftState, APatternWithBothKeysOfAPairAcceptsEither) {
  using namespace shift;
  const struct {
    uint32_t state, pattern;
    bool matches;
  } kCases[] = {
      {kValid, 0, true},
      {kValid | kLeftShift, kShift, true},
      {kRightShift, kLeftShift, false},
      {kValid, kShift, false},
      {kLeftShift | 0x4, kShift | kControl, true},
      {kLeftShift | 0x10, kShift, false},
  };
  for (const auto& [state, pattern, matches] : kCases) {
    EXPECT_EQ(CompareKeyShiftState(state, pattern), matches) << std::hex << state << " " << pattern;
  }
}

TEST(HobList, StepsFromCapsuleToCapsule) {
  fake::Firmware::Get();
  EXPECT_EQ(GetBootMode(), efi::BootMode::FullConfiguration);
  EXPECT_EQ(GetNextCapsuleHob(GetHobList()), nullptr);

  using efi::HobType;
  struct {
    efi::HandOffHob hand_off{{HobType::HandOff, 16}, 9, efi::BootMode::FlashUpdate};
    efi::CapsuleHob first{{HobType::Capsule, 24}};
    efi::HobHeader other{HobType{4}, 8};
    efi::CapsuleHob second{{HobType::Capsule, 24}};
    efi::HobHeader end{HobType::EndOfList, 8};
  } list;
  EXPECT_EQ(BootServices().InstallConfigurationTable(&efi::kHobListGuid, &list), Status::Success);
  EXPECT_EQ(GetBootMode(), efi::BootMode::FlashUpdate);
  EXPECT_EQ(GetNextCapsuleHob(GetHobList()), &list.first);
  EXPECT_EQ(GetNextCapsuleHob(&list.first.header), &list.second);
  EXPECT_EQ(GetNextCapsuleHob(&list.second.header), nullptr);
  list.other.length = 0;
  EXPECT_EQ(GetNextCapsuleHob(&list.first.header), nullptr);
}

TEST(PlatformServices, ASignalNotifiesAndLeavesNothingInstalled) {
  fake::Firmware::Get();
  int signals = 0;
  const auto count = [](efi::EventHandle, void* counter) { ++*static_cast<int*>(counter); };
  const auto event = Event::OnProtocol(kGuid, count, &signals);
  SignalProtocolGuid(kGuid);
  EXPECT_EQ(signals, 1);
  EXPECT_FALSE(IsProtocolInstalled(kGuid));
}

TEST(PlatformServices, AControllerIsNamedByTheDriverThatManagesIt) {
  fake::Firmware::Get();
  efi::ComponentName2Protocol names{};
  names.GetControllerName = [](auto*, efi::Handle, efi::Handle child, const char* language,
                               const char16_t** name) {
    *name = child ? u"Disk" : u"Adapter";
    return std::string_view{language} == "en" ? Status::Success : Status::Unsupported;
  };
  efi::Handle driver = nullptr, controller = nullptr, child = nullptr;
  EXPECT_EQ(InstallProtocol(driver, &names), Status::Success);
  EXPECT_EQ(InstallProtocol(child, kGuid, &names), Status::Success);
  const auto open = [&](const Guid& protocol, efi::Handle user, efi::OpenAttributes how) {
    (void)InstallProtocol(controller, protocol, &names);  // Refused when it is there already.
    void* interface = nullptr;
    EXPECT_EQ(BootServices().OpenProtocol(controller, &protocol, &interface, driver, user, how),
              Status::Success);
  };

  open(efi::DiskIoProtocol::kGuid, child, efi::OpenAttributes::ByDriver);
  EXPECT_EQ(GetControllerDriverName(controller).name, std::nullopt);
  open(kGuid, controller, efi::OpenAttributes::ByDriver);
  EXPECT_EQ(GetControllerDriverName(controller).name, u"Adapter");
  EXPECT_FALSE(GetControllerDriverName(controller, child).child_matched);
  open(kGuid, child, efi::OpenAttributes::ByChildController);
  EXPECT_EQ(GetControllerDriverName(controller, child).name, u"Disk");
  EXPECT_TRUE(GetControllerDriverName(controller, child).child_matched);
}

class VariableConfigAccess : public testing::Test {
 protected:
  VariableConfigAccess() { EXPECT_EQ(InstallProtocol(driver_, &access_), Status::Success); }

  Status Route(const String& configuration) {
    return VariableRouteConfig(&access_, configuration.c_str(), &progress_);
  }
  Result<String> Extract(const String& request) {
    char16_t* results = nullptr;
    TRY(VariableExtractConfig(&access_, request.c_str(), &progress_, &results));
    return TakePoolString(results);
  }

  fake::Firmware& firmware_ = fake::Firmware::Get();
  DevicePath path_ = DevicePath{}.AppendFile(u"driver");
  efi::Handle driver_ = firmware_.handles.AddDevice(path_);
  efi::HiiConfigAccessProtocol access_{VariableExtractConfig, VariableRouteConfig, nullptr};
  String header_ = BuildConfigHeader(kGuid, u"Config", path_.View());
  const char16_t* progress_ = nullptr;
};

TEST_F(VariableConfigAccess, CreatesPatchesAndReadsTheVariable) {
  EXPECT_EQ(Extract(header_).error(), Status::NotFound);
  EXPECT_EQ(Route(header_ + u"&OFFSET=1&WIDTH=2&VALUE=0302"), Status::Success);
  EXPECT_EQ(Route(header_ + u"&OFFSET=0&WIDTH=1&VALUE=01"), Status::Success);
  uint32_t attributes = 0;
  EXPECT_EQ(*GetVariable(u"Config", kGuid, &attributes), (ByteVector{1, 2, 3}));
  EXPECT_EQ(attributes, kVariableStoredBootOnly);

  EXPECT_EQ(*Extract(header_), header_ + u"&OFFSET=0&WIDTH=3&VALUE=030201");
  EXPECT_EQ(*Extract(header_ + u"&OFFSET=2&WIDTH=1"), header_ + u"&OFFSET=2&WIDTH=1&VALUE=03");
}

TEST_F(VariableConfigAccess, RefusesWhatItCannotRead) {
  const String named_value = header_ + u"&Name";
  EXPECT_EQ(Extract(named_value).error(), Status::InvalidParameter);
  EXPECT_EQ(StringView{progress_}, u"&Name");
  EXPECT_EQ(Extract(u"GUID=1234&NAME=0041&PATH=").error(), Status::InvalidParameter);
  EXPECT_EQ(Extract(header_.substr(0, 45)).error(), Status::InvalidParameter);
  const String elsewhere =
      BuildConfigHeader(kGuid, u"Config", DevicePath{}.AppendFile(u"x").View());
  EXPECT_EQ(Route(elsewhere + u"&OFFSET=0&WIDTH=1&VALUE=01"), Status::NotFound);
}

TEST_F(VariableConfigAccess, SetBrowserDataReplacesTheCachedValueOnly) {
  const ByteVector stored{1, 2, 3}, edited{7, 8, 9};
  EXPECT_EQ(SetBrowserData(edited, kGuid, u"Config"), Status::NotFound) << "no browser";
  EXPECT_EQ(InstallProtocol(&FormBrowser()), Status::Success);
  EXPECT_EQ(SetVariable(u"Config", kGuid, kVariableStored, stored), Status::Success);
  EXPECT_EQ(test::AddFormSet(test::Ifr{}
                                 .FormSet(kGuid)
                                 .VarStore(1, kGuid, "Config", 3)
                                 .Form(1)
                                 .Numeric({.id = 1, .store = 1})
                                 .End(3)
                                 .Package(),
                             firmware_.hii.Add(driver_, {})),
            Status::Success);
  EXPECT_EQ(BuildVariableCache(), Status::Success);
  ASSERT_EQ(VariableCache()[test::Control(1).variable], stored);

  const DriverCallScope in_driver;
  EXPECT_EQ(SetBrowserData(edited, kGuid, u"Config"), Status::Success);
  EXPECT_EQ(VariableCache()[test::Control(1).variable], edited);
  EXPECT_EQ(*GetVariable(u"Config", kGuid), stored);
}

}  // namespace
}  // namespace engine
