// Power-on to the operating system, on the whole system.
#include <algorithm>

#include "platform/efi/driver_health.h"
#include "platform/efi/storage.h"
#include "platform/firmware.h"
#include "platform/format.h"
#include "platform/protocol.h"
#include "platform/protocols/guids.h"
#include "tests/boot/boot_fixture.h"

namespace boot_test {
namespace {

using Boot = BootTest;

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

// A driver that manages the stick and can repair it; only then can the loader be read.
struct RepairableDriver {
  static inline DevicePath loader;
  static inline bool repaired = false;
  static inline efi::DriverHealthProtocol health{
      .GetHealthStatus =
          [](efi::DriverHealthProtocol*, efi::Handle, efi::Handle, efi::HealthStatus* status,
             efi::HealthMessage**, efi::HiiHandle*) {
            *status = repaired ? efi::HealthStatus::Healthy : efi::HealthStatus::RepairRequired;
            return Status::Success;
          },
      .Repair =
          [](efi::DriverHealthProtocol*, efi::Handle, efi::Handle, void*) {
            repaired = true;
            fake::Firmware::Get().images.Add(loader, [](efi::Handle) {
              fake::Firmware::Get().clock.StopTask();
              return Status::Success;
            });
            return Status::Success;
          }};
};

TEST_F(Boot, ADriverThatCanRepairTheDeviceIsAskedToBeforeTheWalkMovesOn) {
  RepairableDriver::loader = DevicePath{stick->Path()}.AppendFile(u"\\os.efi");
  efi::Handle stick_handle = stick->Handle();
  ASSERT_EQ(InstallProtocol(stick_handle, &RepairableDriver::health), Status::Success);
  efi::Handle driver = firmware.handles.AddDevice(DevicePath{}.Append(efi::PciNode{0, 9}));
  void* block_io = nullptr;
  ASSERT_EQ(BootServices().OpenProtocol(stick_handle, &efi::BlockIoProtocol::kGuid, &block_io,
                                        driver, stick_handle, efi::OpenAttributes::ByDriver),
            Status::Success);

  const uint16_t repairable = *board::kBootOptions.Add(u"Repairable", RepairableDriver::loader);
  StoreOrder({repairable, OptionFor(disk->Path())});
  PowerOn();
  ASSERT_TRUE(RunUntil([this] { return !firmware.images.started.empty(); }));
  EXPECT_TRUE(RepairableDriver::repaired);
  EXPECT_EQ(firmware.images.started.front(), RepairableDriver::loader);
  EXPECT_TRUE(booted.empty());
}

// Hidden options go behind the inactive ones, where the walk never comes.
TEST_F(Boot, TheWalkEndsAtTheFirstInactiveOptionAndThenOpensSetup) {
  const auto set_attributes = [](uint16_t number, uint8_t attributes) {
    ByteVector option = *GetVariable(Format(u"Boot%04X", number), efi::kGlobalVariableGuid);
    option[0] = attributes;
    Store(Format(u"Boot%04X", number), option);
  };
  const DevicePath missing = DevicePath{disk->Path()}.AppendFile(u"\\os.efi");
  const uint16_t installed = *board::kBootOptions.Add(u"Installed system", missing);
  const uint16_t hidden = OptionFor(disk->Path());
  const uint16_t inactive = OptionFor(stick->Path());
  set_attributes(hidden, 0x9);
  set_attributes(inactive, 0);
  StoreOrder({hidden, inactive, installed});
  PowerOn();
  EXPECT_TRUE(SetupOpens());
  EXPECT_TRUE(booted.empty());
  EXPECT_EQ(firmware.images.attempts, std::vector{missing});
  EXPECT_EQ(ReadArray<uint16_t>(*GetVariable(u"BootOrder", efi::kGlobalVariableGuid)),
            (std::vector<uint16_t>{installed, inactive, hidden}));
}

TEST_F(Boot, NoTimeOutBootsAtOnce) {
  Store(u"Timeout", AsBytes(uint16_t{0}));
  StoreOrder({OptionFor(disk->Path())});
  PowerOn();
  EXPECT_EQ(booted, std::vector{disk->Path()});
}

TEST_F(Boot, WithoutATimeOutAKeyHeldFromPowerOnStillOpensSetup) {
  Store(u"Timeout", AsBytes(uint16_t{0}));
  StoreOrder({OptionFor(disk->Path())});
  BootToSetup();
  EXPECT_TRUE(booted.empty());
}

TEST_F(Boot, ALoaderThatFailsIsReportedAndTheNextOptionBoots) {
  using efi::StatusCodeType;
  const DevicePath failing = DevicePath{disk->Path()}.AppendFile(u"\\failing.efi");
  firmware.images.Add(failing, [](efi::Handle) { return Status::LoadError; });
  const uint16_t first = *board::kBootOptions.Add(u"Failing", failing);
  StoreOrder({first, OptionFor(stick->Path())});
  EXPECT_TRUE(BootsFrom(stick->Path()));
  const auto reported = [this](StatusCodeType type, uint32_t value) {
    return std::ranges::count(firmware.status_codes, std::pair{type, value});
  };
  constexpr StatusCodeType kMajorError = StatusCodeType::Error | StatusCodeType::MajorError;
  EXPECT_EQ(reported(StatusCodeType::Progress, 0x03051001), 2);
  EXPECT_EQ(reported(kMajorError, 0x03051003), 1);
  EXPECT_EQ(reported(kMajorError, 0x03051002), 0);
  EXPECT_EQ(firmware.images.started.front(), failing);
}

TEST_F(Boot, AnUnsignedLoaderIsRefusedWithANoticeAndTheNextOptionBoots) {
  const DevicePath unsigned_loader = DevicePath{disk->Path()}.AppendFile(u"\\unsigned.efi");
  firmware.images.Add(
      unsigned_loader, [](efi::Handle) { return Status::Success; }, Status::SecurityViolation);
  StoreOrder({*board::kBootOptions.Add(u"Unsigned", unsigned_loader), OptionFor(stick->Path())});
  PowerOn();
  ASSERT_TRUE(RunUntil([this] { return firmware.console.Shows(u"Secure Boot Violation"); }))
      << firmware.console.Dump();
  EXPECT_TRUE(booted.empty());
  Press(kEnter);
  ASSERT_TRUE(RunUntil([this] { return !booted.empty(); }));
  EXPECT_EQ(booted.front(), stick->Path());
  EXPECT_EQ(std::ranges::count(firmware.images.started, unsigned_loader), 0);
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
}  // namespace boot_test
