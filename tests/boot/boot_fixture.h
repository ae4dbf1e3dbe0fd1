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
  BootTest();

  static uint16_t OptionFor(const DevicePath& drive);
  static void Store(StringView name, Bytes value, const Guid& vendor = efi::kGlobalVariableGuid,
                    uint32_t attributes = kVariableStored);
  static void StoreOrder(std::initializer_list<uint16_t> order);

  // Powers on and waits until a loader has been started.
  testing::AssertionResult BootsFrom(const DevicePath& drive, uint64_t limit = Seconds(30));
  testing::AssertionResult SetupOpens(uint64_t limit = Seconds(30));
  // After a while, neither a loader nor setup.
  testing::AssertionResult StillWaits(uint64_t duration = Seconds(30));
};

}  // namespace boot_test
