// Power-on to the operating system, on the whole system.
#include "board/boot/disk_options.h"
#include "board/boot/load_options.h"
#include "platform/format.h"
#include "platform/protocols/guids.h"
#include "platform/variable.h"
#include "tests/machine/machine.h"

namespace {

class Boot : public Machine {
 protected:
  // The board's options for the disk and the stick, made as its boot manager makes them.
  Boot() {
    AddLoader(*stick);
    board::UpdateDiskBootOptions();
  }

  static uint16_t OptionFor(const DevicePath& drive) {
    for (const board::LoadOption& option : board::kBootOptions.List()) {
      if (option.path.StartsWith(drive)) return option.number;
    }
    ADD_FAILURE() << "no option for the drive";
    return 0;
  }
  static void Store(StringView name, Bytes value, const Guid& vendor = efi::kGlobalVariableGuid) {
    ASSERT_EQ(SetVariable(name, vendor, kVariableStored, value), Status::Success);
  }
  static void StoreOrder(std::initializer_list<uint16_t> order) {
    Store(u"BootOrder", ElementBytes(std::span{order.begin(), order.size()}));
  }

  // Powers on and waits until a loader has been started.
  testing::AssertionResult BootsFrom(const DevicePath& drive, uint64_t limit = Seconds(30)) {
    PowerOn();
    if (!RunUntil([this] { return !booted.empty(); }, limit)) {
      return testing::AssertionFailure() << "nothing booted\n" << firmware.console.Dump();
    }
    if (booted.front() != drive) return testing::AssertionFailure() << "another drive booted";
    return testing::AssertionSuccess();
  }
};

TEST_F(Boot, TheFirstOptionBootsAfterTheTimeout) {
  StoreOrder({OptionFor(disk->Path()), OptionFor(stick->Path())});
  EXPECT_TRUE(BootsFrom(disk->Path()));
  EXPECT_EQ(GetVariableAs<uint16_t>(u"BootCurrent", efi::kGlobalVariableGuid).value_or(0xFFFF),
            OptionFor(disk->Path()));
}

TEST_F(Boot, BootNextGoesFirstAndOnlyOnce) {
  StoreOrder({OptionFor(disk->Path()), OptionFor(stick->Path())});
  const uint16_t next = OptionFor(stick->Path());
  Store(u"BootNext", AsBytes(next));
  EXPECT_TRUE(BootsFrom(stick->Path()));
  EXPECT_EQ(GetVariable(u"BootNext", efi::kGlobalVariableGuid).error(), Status::NotFound);
}

TEST_F(Boot, AWholeDriveOptionStartsTheDrivesRemovableMediaLoader) {
  const uint16_t whole_disk = *board::kBootOptions.Add(u"Whole disk", disk->Path());
  StoreOrder({whole_disk, OptionFor(stick->Path())});
  EXPECT_TRUE(BootsFrom(disk->Path()));
  ASSERT_FALSE(firmware.images.attempts.empty());
  EXPECT_EQ(firmware.images.attempts.front(), disk->Path());
}

TEST_F(Boot, AMissingFileMovesTheWalkOn) {
  const DevicePath missing = DevicePath{disk->Path()}.AppendFile(u"\\os.efi");
  const uint16_t installed = *board::kBootOptions.Add(u"Installed system", missing);
  StoreOrder({installed, OptionFor(stick->Path())});
  EXPECT_TRUE(BootsFrom(stick->Path()));
  ASSERT_FALSE(firmware.images.attempts.empty());
  EXPECT_EQ(firmware.images.attempts.front(), missing);
}

TEST_F(Boot, MalformedVariablesAreSkippedAndTheMachineStillBoots) {
  const uint16_t disk_option = OptionFor(disk->Path());
  Store(u"Boot0077", ByteVector{1, 0, 0, 0, 0xFF, 0xFF, u'x', 0});    // Path past the end.
  Store(u"Key0001", ByteVector{0, 0, 0, 0xC0, 0, 0, 0, 0, 0x77, 0});  // Three keys, none there.
  Store(u"LegacyDevOrder", ByteVector{2, 0, 0, 0, 0xFF, 0xFF, 0}, kLegacyDevOrderGuid);
  StoreOrder({0x77, 0x77, disk_option});
  Store(u"BootOrder", ByteVector{0x77, 0, 0x77, 0, static_cast<uint8_t>(disk_option),
                                 static_cast<uint8_t>(disk_option >> 8), 0x12});  // An odd size.
  EXPECT_TRUE(BootsFrom(disk->Path()));
}

}  // namespace
