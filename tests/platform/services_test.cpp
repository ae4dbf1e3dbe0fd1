#include "platform/byte_writer.h"
#include "platform/debug.h"
#include "platform/firmware.h"
#include "platform/protocol.h"
#include "platform/variable.h"
#include "tests/firmware/firmware.h"
#include "tests/support/gtest.h"

namespace {

constexpr Guid kVendor{"11111111-2222-3333-4444-555555555555"};

class Services : public testing::Test {
 protected:
  fake::Firmware& firmware = fake::Firmware::Get();
};

TEST_F(Services, LongVariablesAndNamesAreReadWhole) {
  const String name(300, u'n');
  const ByteVector data(5000, 0x5A);
  ASSERT_EQ(SetVariable(name, kVendor, kVariableStored, data), Status::Success);
  EXPECT_EQ(*GetVariable(name, kVendor), data);
  EXPECT_EQ(ListVariables().back().name, name);

  ASSERT_EQ(DeleteVariable(name, kVendor), Status::Success);
  EXPECT_EQ(GetVariable(name, kVendor).error(), Status::NotFound);
}

TEST_F(Services, AVariableThatHoldsTheValueIsNotWrittenAgain) {
  const ByteVector value{1, 2};
  ASSERT_EQ(SetVariableUnlessHeld(u"Held", kVendor, kVariableBootOnly, value), Status::Success);
  // With every write refused, only a call that writes can fail.
  firmware.faults.Fail("SetVariable", Status::WriteProtected);
  EXPECT_EQ(SetVariableUnlessHeld(u"Held", kVendor, kVariableBootOnly, value), Status::Success);
  const struct {
    uint32_t attributes;
    ByteVector data;
  } changes[] = {{kVariableBootOnly, {1, 3}},
                 {kVariableBootOnly, {1, 2, 0}},
                 {kVariableBootOnly, {1}},
                 {kVariableVolatile, {1, 2}}};
  for (const auto& [attributes, data] : changes) {
    EXPECT_EQ(SetVariableUnlessHeld(u"Held", kVendor, attributes, data), Status::WriteProtected)
        << data.size();
  }
  firmware.faults.Mend("SetVariable");
  ASSERT_EQ(SetVariableUnlessHeld(u"Held", kVendor, kVariableBootOnly, ByteVector{1, 3}),
            Status::Success);
  EXPECT_EQ(*GetVariable(u"Held", kVendor), (ByteVector{1, 3}));
}

TEST_F(Services, ATimerWaitsForThePriorityToDropAndEndsWithItsOwner) {
  int ticks = 0;
  const auto tick = [](efi::EventHandle, void* count) { ++*static_cast<int*>(count); };
  {
    const Event timer = *Event::Timer(efi::TimerDelay::Periodic, Milliseconds(10), tick, &ticks);
    firmware.clock.Advance(Milliseconds(35));
    EXPECT_EQ(ticks, 3);
    {
      const TplScope held{efi::Tpl::Notify};
      const TplScope lower{efi::Tpl::Callback};
      firmware.clock.Advance(Milliseconds(35));
      EXPECT_EQ(ticks, 3);
    }
    EXPECT_EQ(ticks, 4);
  }
  firmware.clock.Advance(Seconds(1));
  EXPECT_EQ(ticks, 4);
}

// A timer's line that comes while another line goes out is written after it, not refused and lost.
TEST_F(Services, ALineFromATimerThatFiresDuringAnotherLineIsKept) {
  const auto say = [](efi::EventHandle, void*) { DebugPrint("the timer's line"); };
  const Event timer = *Event::Timer(efi::TimerDelay::Relative, Milliseconds(10), say, nullptr);
  firmware.while_reporting = [this] { firmware.clock.Advance(Milliseconds(10)); };
  const ScopeExit restore{[this] { firmware.while_reporting = nullptr; }};
  const size_t start = firmware.debug_log.size();
  DebugPrint("the line going out");
  EXPECT_EQ(firmware.debug_log.substr(start), "the line going out\nthe timer's line\n");
}

TEST_F(Services, HandleListsLeaveNoPoolMemoryBehind) {
  const efi::Handle device = firmware.handles.AddDevice(DevicePath{}.Append(efi::PciNode{0, 1}));
  const size_t blocks = firmware.pool.Blocks();
  EXPECT_EQ(LocateHandles<efi::DevicePathProtocol>().back(), device);
  EXPECT_EQ(ProtocolsOnHandle(device), std::vector{efi::DevicePathProtocol::kGuid});
  EXPECT_EQ(firmware.pool.Blocks(), blocks);

  firmware.faults.Fail("AllocatePool", Status::OutOfResources);
  EXPECT_TRUE(LocateHandles<efi::DevicePathProtocol>().empty());
}

TEST_F(Services, ATaskTakesTurnsWithTheTestUntilItResets) {
  firmware.clock.Start([] {
    efi::InputKey key;
    while (Failed(SystemTable().con_in->ReadKeyStroke(SystemTable().con_in, &key))) {
    }
    DebugPrint("key %c", key.character);
    RuntimeServices().ResetSystem(efi::ResetType::Warm, Status::Success, 0, nullptr);
    DebugPrint("still running");
  });
  EXPECT_FALSE(firmware.clock.RunToEnd(Seconds(1)));
  firmware.keyboard.Press(u'x');
  EXPECT_TRUE(firmware.clock.RunUntil([&] { return firmware.runtime.reset.has_value(); }));
  EXPECT_EQ(firmware.debug_log, "key x\n");
}

}  // namespace
