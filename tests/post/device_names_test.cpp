#include "post/boot/device_names.h"

#include <list>

#include "engine/strings/languages.h"
#include "platform/efi/component_name.h"
#include "platform/efi/driver_health.h"
#include "platform/efi/pci_io.h"
#include "platform/efi/storage.h"
#include "platform/protocol.h"
#include "post/boot/bbs_names.h"
#include "post/boot/boot_options.h"
#include "post/boot/driver_health.h"
#include "post/boot/sata_ports.h"
#include "tests/post/post_fixture.h"

namespace post {
namespace {

using Kind = efi::DevicePathKind;

class DeviceNamesTest : public test::PostTest {
 protected:
  // The board's SATA controller; its disks report the channel that `channel` holds.
  static DevicePath AddSataController() {
    static efi::PciIoProtocol chipset{.ReadConfiguration = [](efi::PciIoProtocol*, efi::PciWidth,
                                                              uint32_t, size_t, void* buffer) {
      *static_cast<uint32_t*>(buffer) = 0x43B51022;
      return Status::Success;
    }};
    const DevicePath controller = DevicePath{}.Append(efi::PciNode{1, 0});
    efi::Handle handle = fake::Firmware::Get().handles.AddDevice(controller);
    EXPECT_EQ(InstallProtocol(handle, &chipset), Status::Success);
    return controller;
  }

  static Status ReportChannel(efi::Handle& disk) {
    static efi::DiskInfoProtocol disk_info{
        .WhichIde = [](efi::DiskInfoProtocol*, uint32_t* which, uint32_t* device) {
          *which = channel;
          *device = 0;
          return Status::Success;
        }};
    return InstallProtocol(disk, &disk_info);
  }

  static inline uint32_t channel = 0;
};

DevicePath WithNode(Kind kind, Bytes data) { return DevicePath{}.Append({kind, data}); }

TEST_F(DeviceNamesTest, NodesTooShortForTheirKindAreNamedByTypeAndSubtype) {
  const uint8_t eight[8] = {};
  const uint8_t sixteen[16] = {0x11};
  const struct {
    const char* name;
    DevicePath path;
    String text;
  } cases[] = {
      {"short file node", WithNode(Kind::FilePath, eight), u"DevicePath(Type 4, SubType 4)"},
      {"file node", WithNode(Kind::FilePath, sixteen), u"00000011-0000-0000-0000-000000000000\\"},
      {"short vendor node", WithNode(Kind::HardwareVendor, eight),
       u"DevicePath(Type 1, SubType 4)"},
      {"short PCI node", WithNode(Kind::Pci, Bytes{eight}.first(1)),
       u"DevicePath(Type 1, SubType 1)"},
      {"PCI node", DevicePath{}.Append(efi::PciNode{1, 0x1F}), u"PCI(1F|1)\\"},
  };
  for (const auto& c : cases) EXPECT_EQ(DescribeDevicePath(c.path), c.text) << c.name;
}

TEST_F(DeviceNamesTest, IdentifyBlocksOutsideTheChannelsAreNeverRead) {
  std::vector<efi::HddInfo> channels(1);
  channels[0].identify[0][76] = 0x0006;  // The primary master speaks SATA.
  const DevicePath secondary_slave = DevicePath{}.Append(efi::AtapiNode{1, 1, 0});
  const DevicePath primary_master = DevicePath{}.Append(efi::AtapiNode{0, 0, 0});
  EXPECT_EQ(BuildBbsDeviceName(primary_master, 1, channels), u"SATA 0");
  EXPECT_EQ(BuildBbsDeviceName(secondary_slave, 1, channels), u"SATA 3");
  EXPECT_EQ(BuildBbsDeviceName(primary_master, 2, channels), u"Primary Master");
  EXPECT_EQ(BuildBbsDeviceName(secondary_slave, 4, channels), u"Secondary Slave");  // Channel 1.
  EXPECT_EQ(BuildBbsDeviceName(primary_master, 0, channels), u"Primary Master");
  EXPECT_EQ(BuildBbsDeviceName(primary_master, 3, {}), u"Primary Master");
}

TEST_F(DeviceNamesTest, TheLastConnectionOnTheWayNamesABbsDevice) {
  const uint8_t scsi[] = {2, 0, 1, 0};  // Target 2, LUN 1.
  const uint8_t mac[33] = {0x52, 0x54, 0x00, 0x12, 0x34, 0x56};
  const struct {
    const char* name;
    DevicePath path;
    std::optional<String> text;
  } cases[] = {
      {"USB, then SCSI", DevicePath{}.Append(efi::UsbNode{3, 0}).Append(WithNode(Kind::Scsi, scsi)),
       u"SCSI 2 LUN 1"},
      {"SCSI, then USB", DevicePath{}.Append(WithNode(Kind::Scsi, scsi)).Append(efi::UsbNode{3, 0}),
       u"USB 3"},
      {"a PCI node is no connection", DevicePath{}.Append(efi::PciNode{0, 1}), std::nullopt},
      {"mass storage", DevicePath{}.Append(efi::UsbClassNode{0xFFFF, 0xFFFF, 8, 6, 0x50}),
       u"USB 8h - Mass Storage Device"},
      {"a SATA port", DevicePath{}.Append(efi::SataNode{4, 0xFFFF, 0}), u"USB SATA Device 4"},
      {"a network card", WithNode(Kind::MacAddress, mac), u"Mac: 52:54:00:12:34:56"},
  };
  for (const auto& c : cases) EXPECT_EQ(BuildBbsDeviceName(c.path, 1, {}), c.text) << c.name;
}

TEST_F(DeviceNamesTest, ChannelsPastTheConnectorTableHaveNoPort) {
  const DevicePath controller = AddSataController();
  efi::Handle disk =
      firmware.handles.AddDevice(DevicePath{controller}.Append(efi::SataNode{0, 0xFFFF, 0}));
  ASSERT_EQ(ReportChannel(disk), Status::Success);

  const std::pair<uint32_t, std::optional<uint16_t>> cases[] = {
      {0, 0}, {2, 4}, {7, 7}, {8, std::nullopt}, {0xFFFFFFFF, std::nullopt}};
  for (const auto& [which, port] : cases) {
    channel = which;
    EXPECT_EQ(GetBoardSataPort(disk), port) << which;
  }
}

// A disk with Block I/O, and its partitions with Block I/O and, where asked, a file system.
class PartitionedDisk {
 public:
  PartitionedDisk(fake::Firmware& firmware, const DevicePath& path)
      : firmware_(firmware), path_(path) {
    handle_ = firmware.handles.AddDevice(path);
    EXPECT_EQ(InstallProtocol(handle_, &Add(false).protocol), Status::Success);
  }

  efi::Handle& handle() { return handle_; }

  void AddPartition(uint8_t number, bool file_system) {
    efi::Handle partition = firmware_.handles.AddDevice(DevicePath{path_}.Append(Node(number)));
    EXPECT_EQ(InstallProtocol(partition, &Add(true).protocol), Status::Success);
    if (file_system) EXPECT_EQ(InstallProtocol(partition, &file_system_), Status::Success);
  }

  // The short form of a boot option: the partition alone, then the loader's file.
  static DevicePath ShortPath(uint8_t number) {
    return DevicePath{}.Append(Node(number)).AppendFile(u"\\EFI\\BOOT\\LOADER.EFI");
  }

 private:
  struct BlockIo {
    efi::BlockIoMedia media{};
    efi::BlockIoProtocol protocol{};
  };

  static efi::HardDriveNode Node(uint8_t number) {
    constexpr uint8_t kGuidSignature = 2;
    efi::HardDriveNode node{.partition_number = number, .signature_type = kGuidSignature};
    node.signature[0] = number;
    return node;
  }

  BlockIo& Add(bool partition) {
    BlockIo& block_io = block_ios_.emplace_back();
    block_io.media = {.present = true, .logical_partition = partition, .block_size = 512};
    block_io.protocol.media = &block_io.media;
    return block_io;
  }

  fake::Firmware& firmware_;
  DevicePath path_;
  efi::Handle handle_ = nullptr;
  std::list<BlockIo> block_ios_;
  efi::SimpleFileSystemProtocol file_system_{};
};

TEST_F(DeviceNamesTest, HardDiskOptionsAreNamedAfterTheirDiskAndItsConnector) {
  // The disk on the board's SATA controller, and one behind a controller it does not know.
  channel = 1;
  PartitionedDisk sata{firmware,
                       DevicePath{AddSataController()}.Append(efi::SataNode{1, 0xFFFF, 0})};
  ASSERT_EQ(ReportChannel(sata.handle()), Status::Success);
  sata.AddPartition(1, /*file_system=*/true);
  sata.AddPartition(2, /*file_system=*/false);
  PartitionedDisk other{firmware, DevicePath{}.Append(efi::PciNode{0, 3})};
  other.AddPartition(3, /*file_system=*/true);

  const struct {
    const char* name;
    DevicePath path;
    std::optional<String> shown;
  } cases[] = {
      {"on a connector", PartitionedDisk::ShortPath(1), u"Disk (SATA6G_2: )"},
      {"no file system", PartitionedDisk::ShortPath(2), u"Disk (Drive not present)"},
      {"an unknown connector and no model", PartitionedDisk::ShortPath(3), u"Disk"},
      {"a partition that has gone", PartitionedDisk::ShortPath(4), std::nullopt},
      {"not a short form", DevicePath{}.Append(efi::PciNode{0, 3}), std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatBootOptionName(c.path, u"Disk"), c.shown) << c.name;

  StoreOption(u"Boot0001", LoadOption(kActive, u"Gone", PartitionedDisk::ShortPath(4)));
  StoreOption(u"Boot0002", LoadOption(kActive, u"Empty", PartitionedDisk::ShortPath(2)));
  BuildBootOptionLists();
  RenameHardDiskBootOptions();
  EXPECT_EQ(FindBootOption(1)->name, u"Gone");
  EXPECT_EQ(FindBootOption(2)->name, u"Empty (Drive not present)");
}

TEST_F(DeviceNamesTest, HealthStatusesBeyondTheKnownOnesGetNoText) {
  static efi::HealthStatus status{};
  static efi::DriverHealthProtocol health{
      .GetHealthStatus = [](efi::DriverHealthProtocol*, efi::Handle, efi::Handle,
                            efi::HealthStatus* out, efi::HealthMessage**, efi::HiiHandle*) {
        *out = status;
        return Status::Success;
      }};
  static efi::ComponentName2Protocol names{};
  names.GetDriverName = [](efi::ComponentName2Protocol*, const char*, const char16_t** name) {
    *name = u"Disk Driver";
    return Status::Success;
  };
  names.supported_languages = "en-US";
  efi::Handle driver = nullptr;
  ASSERT_EQ(InstallProtocol(driver, &health), Status::Success);
  ASSERT_EQ(InstallProtocol(driver, &names), Status::Success);

  const std::pair<uint32_t, String> cases[] = {
      {0, u"Disk Driver     Healthy"},
      {5, u"Disk Driver     Reboot Required"},
      {6, u"Disk Driver"},
      {0x80000000, u"Disk Driver"},
  };
  for (const auto& [value, text] : cases) {
    status = static_cast<efi::HealthStatus>(value);
    EXPECT_EQ(BuildDriverHealthText(0), text) << value;
  }

  // The texts are the setup's own, in its language.
  ASSERT_EQ(SetVariable(u"PlatformLang", efi::kGlobalVariableGuid, kVariableStored,
                        AsBytes(std::array{'d', 'e', '-', 'D', 'E', '\0'})),
            Status::Success);
  engine::GetPlatformLanguage(/*force=*/true);
  status = efi::HealthStatus::Healthy;
  EXPECT_EQ(BuildDriverHealthText(0), u"Disk Driver     In Ordnung");
}

}  // namespace
}  // namespace post
