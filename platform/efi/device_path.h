// Device-path nodes. Each struct with a `kKind` is the data behind that node's header.
#pragma once

#include "platform/base.h"

namespace efi {

enum class DevicePathType : uint8_t { None, Hardware, Acpi, Messaging, Media, Bbs, End = 0x7F };

// Type in the low byte, subtype in the high one.
enum class DevicePathKind : uint16_t {
  Pci = 0x0101,
  PcCard = 0x0201,
  MemoryMapped = 0x0301,
  HardwareVendor = 0x0401,
  Controller = 0x0501,

  Acpi = 0x0102,
  ExpandedAcpi = 0x0202,

  Atapi = 0x0103,
  Scsi = 0x0203,
  FibreChannel = 0x0303,
  Firewire = 0x0403,
  Usb = 0x0503,
  I2o = 0x0603,
  InfiniBand = 0x0903,
  MessagingVendor = 0x0A03,
  MacAddress = 0x0B03,
  Ipv4 = 0x0C03,
  Ipv6 = 0x0D03,
  Uart = 0x0E03,
  UsbClass = 0x0F03,
  UsbWwid = 0x1003,
  LogicalUnit = 0x1103,
  Sata = 0x1203,
  Iscsi = 0x1303,
  Nvme = 0x1703,

  HardDrive = 0x0104,
  CdRom = 0x0204,
  MediaVendor = 0x0304,
  FilePath = 0x0404,
  MediaProtocol = 0x0504,
  FirmwareFile = 0x0604,
  FirmwareVolume = 0x0704,

  Bbs = 0x0105,

  OptionRomDisk = 0x0905,
  EndInstance = 0x017F,
  End = 0xFF7F,
};

constexpr DevicePathType TypeOf(DevicePathKind kind) {
  return DevicePathType{static_cast<uint8_t>(kind)};
}
constexpr uint8_t SubtypeOf(DevicePathKind kind) { return std::to_underlying(kind) >> 8; }

struct [[gnu::packed]] DevicePathProtocol {
  static constexpr Guid kGuid{"09576E91-6D3F-11D2-8E39-00A0C969723B"};

  DevicePathKind kind;
  uint16_t length;
};
static_assert(sizeof(DevicePathProtocol) == 4);

struct [[gnu::packed]] PciNode {
  static constexpr auto kKind = DevicePathKind::Pci;
  uint8_t function;
  uint8_t device;
};

struct [[gnu::packed]] HardwareVendorNode {
  static constexpr auto kKind = DevicePathKind::HardwareVendor;
  Guid guid;
};

struct [[gnu::packed]] AcpiNode {
  static constexpr auto kKind = DevicePathKind::Acpi;
  static constexpr uint32_t kPciRoot = 0x0A0341D0;
  uint32_t hid;
  uint32_t uid;
};

struct [[gnu::packed]] AtapiNode {
  static constexpr auto kKind = DevicePathKind::Atapi;
  uint8_t secondary;
  uint8_t slave;
  uint16_t lun;
};

struct [[gnu::packed]] UsbNode {
  static constexpr auto kKind = DevicePathKind::Usb;
  uint8_t parent_port;
  uint8_t interface_number;
};

struct [[gnu::packed]] UsbClassNode {
  static constexpr auto kKind = DevicePathKind::UsbClass;
  uint16_t vendor;
  uint16_t product;
  uint8_t device_class;
  uint8_t device_subclass;
  uint8_t device_protocol;
};

// The serial number follows.
struct [[gnu::packed]] UsbWwidNode {
  static constexpr auto kKind = DevicePathKind::UsbWwid;
  uint16_t interface_number;
  uint16_t vendor;
  uint16_t product;
};

struct [[gnu::packed]] SataNode {
  static constexpr auto kKind = DevicePathKind::Sata;
  uint16_t hba_port;
  uint16_t multiplier_port;
  uint16_t lun;
};

struct [[gnu::packed]] HardDriveNode {
  static constexpr auto kKind = DevicePathKind::HardDrive;
  uint32_t partition_number;
  uint64_t partition_start;
  uint64_t partition_size;
  uint8_t signature[16];
  uint8_t partition_format;
  uint8_t signature_type;
};
static_assert(sizeof(HardDriveNode) == 38);

struct [[gnu::packed]] FirmwareFileNode {
  static constexpr auto kKind = DevicePathKind::FirmwareFile;
  Guid name;
};

// A terminated ASCII description follows.
struct [[gnu::packed]] BbsNode {
  static constexpr auto kKind = DevicePathKind::Bbs;
  uint16_t device_type;
  uint16_t status_flag;
};

// The platform's own node for a disk that is reached through a legacy option ROM.
struct [[gnu::packed]] OptionRomDiskNode {
  static constexpr auto kKind = DevicePathKind::OptionRomDisk;
  uint8_t bus;
  uint8_t device;
  uint8_t function;
  uint64_t drive_number;
};

struct DevicePathToTextProtocol {
  static constexpr Guid kGuid{"8B843E20-8132-4852-90CC-551A4E4A7F1C"};

  char16_t* (*ConvertDeviceNodeToText)(const DevicePathProtocol*, bool display_only,
                                       bool shortcuts);
  char16_t* (*ConvertDevicePathToText)(const DevicePathProtocol*, bool display_only,
                                       bool shortcuts);
};

}  // namespace efi
