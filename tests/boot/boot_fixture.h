// The whole system with a loader on the disk and on the stick, and the board's options for both.
#pragma once

#include "board/boot/disk_options.h"
#include "board/boot/load_options.h"
#include "engine/passwords/setup_password.h"
#include "platform/variable.h"
#include "tests/machine/machine.h"

namespace boot_test {

class BootTest : public Machine {
 protected:
  static constexpr Guid kEngineVariableGuid{"C811FA38-42C8-4579-A9BB-60E94EDDFB34"};

  BootTest();

  static uint16_t OptionFor(const DevicePath& drive);
  static void Store(StringView name, Bytes value, const Guid& vendor = efi::kGlobalVariableGuid,
                    uint32_t attributes = kVariableStored);
  static void StoreOrder(std::initializer_list<uint16_t> order);
  // The engine's own variable, with the passwords stored upper-cased as the prompt compares them.
  static void StoreEngineVariable(StringView user_password, StringView admin_password = {},
                                  uint8_t quiet_boot = 0);

  // Powers on and waits until a loader has been started.
  testing::AssertionResult BootsFrom(const DevicePath& drive, uint64_t limit = Seconds(30));
  testing::AssertionResult SetupOpens(uint64_t limit = Seconds(30));
  // After a while, neither a loader nor setup.
  testing::AssertionResult StillWaits(uint64_t duration = Seconds(30));
};

}  // namespace boot_test
