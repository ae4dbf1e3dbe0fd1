// Hot keys, boot flows and the platform's closed services, on the whole system.
#include "engine/state.h"
#include "platform/byte_writer.h"
#include "platform/firmware.h"
#include "platform/format.h"
#include "platform/protocol.h"
#include "platform/protocols/guids.h"
#include "platform/protocols/post_services.h"
#include "tests/boot/boot_fixture.h"

namespace boot_test {
namespace {

constexpr uint32_t kFastFlow = 7;

class Flows : public BootTest {
 protected:
  Flows() { StoreOrder({OptionFor(disk->Path()), OptionFor(stick->Path())}); }

  static void StoreBootFlow(uint32_t flow) {
    Store(u"BootFlow", AsBytes(flow), kBootFlowVariableGuid, kVariableBootOnly);
  }
  static uint32_t StoredBootFlow() {
    return GetVariableAs<uint32_t>(u"BootFlow", kBootFlowVariableGuid).value_or(0xFFFFFFFF);
  }
};

class HotKeys : public Flows, public testing::WithParamInterface<bool> {};

// Pressed before power-on, the key is read by the first key check, before the boot options exist.
TEST_P(HotKeys, AHotKeyBootsItsOption) {
  const bool pressed_before_power_on = GetParam();
  const uint16_t option = OptionFor(stick->Path());
  const ByteVector boot = *GetVariable(Format(u"Boot%04X", option), efi::kGlobalVariableGuid);
  uint32_t crc = 0;
  EXPECT_EQ(BootServices().CalculateCrc32(boot.data(), boot.size(), &crc), Status::Success);
  constexpr uint32_t kOneKey = 1u << 30;
  Store(
      u"Key0001",
      ByteWriter{}.Write(kOneKey).Write(crc).Write(option).Write(efi::InputKey{Key::F5, 0}).View());
  if (pressed_before_power_on) firmware.keyboard.Press(Key::F5);
  PowerOn();
  if (!pressed_before_power_on) Press(Key::F5);
  ASSERT_TRUE(RunUntil([this] { return !booted.empty(); }));
  EXPECT_EQ(booted.front(), stick->Path());
}

INSTANTIATE_TEST_SUITE_P(BeforeAndAfterPowerOn, HotKeys, testing::Bool());

TEST_F(Flows, TheFullStopAsksForSetupLikeDelete) {
  PowerOn();
  Press(u'.');
  EXPECT_TRUE(SetupOpens());
}

TEST_F(Flows, ShiftDeleteIsNoSetupKey) {
  PowerOn();
  Press(Key::Delete, kShift);
  ASSERT_TRUE(RunUntil([this] { return !booted.empty(); }));
  EXPECT_EQ(booted.front(), disk->Path());
}

TEST_F(Flows, F8OpensTheBootMenuAndSaysSoOnce) {
  PowerOn();
  firmware.keyboard.Press(Key::F8);
  firmware.keyboard.Press(Key::F8);
  EXPECT_TRUE(SetupOpens());
  EXPECT_EQ(engine::State().post_state, engine::PostState::BootMenu);
  size_t said = 0;
  for (size_t row = 0; row < firmware.console.Rows(); ++row) {
    said += firmware.console.Row(row).find(u"Entering Boot Menu...") != String::npos;
  }
  EXPECT_EQ(said, 1) << firmware.console.Dump();
}

TEST_F(Flows, TheOperatingSystemCanAskForSetup) {
  Store(u"OsIndications", AsBytes(uint64_t{3}));
  PowerOn();
  EXPECT_TRUE(SetupOpens());
  EXPECT_EQ(GetVariableAs<uint64_t>(u"OsIndications", efi::kGlobalVariableGuid).value_or(0), 2);
  EXPECT_TRUE(booted.empty());
}

TEST_F(Flows, TheFastFlowLeavesBootNextForTheNextPass) {
  StoreBootFlow(kFastFlow);
  Store(u"BootNext", AsBytes(OptionFor(stick->Path())));
  EXPECT_TRUE(BootsFrom(stick->Path()));
  EXPECT_EQ(GetVariable(u"BootNext", efi::kGlobalVariableGuid).error(), Status::NotFound);
}

TEST_F(Flows, TheFastFlowHandsTheBootToFastBoot) {
  static size_t launches = 0;
  static FastBootProtocol fast_boot{[] {
    ++launches;
    fake::Firmware::Get().clock.StopTask();
    return Status::Success;
  }};
  EXPECT_EQ(InstallProtocol(&fast_boot), Status::Success);
  StoreBootFlow(kFastFlow);
  PowerOn();
  ASSERT_TRUE(RunUntil([] { return launches > 0; }));
  EXPECT_EQ(launches, 1);
  EXPECT_TRUE(firmware.images.attempts.empty());
}

TEST_F(Flows, WithoutFastBootTheNextPassBootsNormally) {
  StoreBootFlow(kFastFlow);
  EXPECT_TRUE(BootsFrom(disk->Path()));
  EXPECT_EQ(StoredBootFlow(), 0);
}

TEST_F(Flows, ACmosFailureThatAsksForSetupOpensIt) {
  static size_t prompts = 0;
  static CmosStatusProtocol cmos{.cmos_failed = 1,
                                 .Prompt =
                                     [](uint8_t* choice) {
                                       ++prompts;
                                       *choice = CmosStatusProtocol::kChoiceSetup;
                                       return Status::Success;
                                     },
                                 .Report = [] {}};
  static CmosCheckProtocol check{[](CmosStatusProtocol*) { return Status::Success; }};
  EXPECT_EQ(InstallProtocol(&cmos), Status::Success);
  EXPECT_EQ(InstallProtocol(&check), Status::Success);
  Store(u"CMOSfailflag", ByteVector{0, 1}, kCmosFailFlagGuid);
  PowerOn();
  EXPECT_TRUE(SetupOpens());
  EXPECT_EQ(prompts, 1);
  EXPECT_EQ(GetVariable(u"CMOSfailflag", kCmosFailFlagGuid).value_or({}), (ByteVector{0, 0}));
}

}  // namespace
}  // namespace boot_test
