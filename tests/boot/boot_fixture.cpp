#include "tests/boot/boot_fixture.h"

#include <algorithm>

#include "platform/text.h"
#include "tests/machine/screen_text.h"

namespace boot_test {

BootTest::BootTest() {
  AddLoader(*stick);
  board::UpdateDiskBootOptions();
}

uint16_t BootTest::OptionFor(const DevicePath& drive) {
  for (const board::LoadOption& option : board::kBootOptions.List()) {
    if (option.path.StartsWith(drive)) return option.number;
  }
  ADD_FAILURE() << "no option for the drive";
  return 0;
}

void BootTest::Store(StringView name, Bytes value, const Guid& vendor, uint32_t attributes) {
  ASSERT_EQ(SetVariable(name, vendor, attributes, value), Status::Success);
}

void BootTest::StoreOrder(std::initializer_list<uint16_t> order) {
  Store(u"BootOrder", ElementBytes(std::span{order.begin(), order.size()}));
}

testing::AssertionResult BootTest::BootsFrom(const DevicePath& drive, uint64_t limit) {
  PowerOn();
  if (!RunUntil([this] { return !booted.empty(); }, limit)) {
    return testing::AssertionFailure() << "nothing booted\n" << firmware.console.Dump();
  }
  if (booted.front() != drive) return testing::AssertionFailure() << "another drive booted";
  return testing::AssertionSuccess();
}

testing::AssertionResult BootTest::SetupOpens(uint64_t limit) {
  if (!RunUntil([] { return !ReadScreenTexts().empty(); }, limit)) {
    return testing::AssertionFailure() << "setup did not open\n"
                                       << firmware.debug_log << firmware.console.Dump();
  }
  return testing::AssertionSuccess();
}

testing::AssertionResult BootTest::StillWaits(uint64_t duration) {
  RunFor(duration);
  if (!booted.empty()) return testing::AssertionFailure() << "a loader started";
  if (!ReadScreenTexts().empty()) return testing::AssertionFailure() << "setup opened";
  return testing::AssertionSuccess();
}

}  // namespace boot_test
