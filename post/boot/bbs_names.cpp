#include "post/boot/bbs_names.h"

#include "engine/strings/hii_strings.h"
#include "platform/efi/storage.h"
#include "platform/format.h"
#include "platform/hardware.h"
#include "platform/protocol.h"
#include "post/boot/device_names.h"
#include "resources/string_id.h"

namespace post {
namespace {

using Kind = efi::DevicePathKind;

constexpr size_t kMaxNameLength = 50;

template <class... Arguments>
String Text(StringId format, const Arguments&... arguments) {
  return Format(engine::GetHiiString(format), arguments...);
}

// Entry 0 of the table is the floppy drive; the IDE drives follow in pairs.
bool IsSataDrive(uint16_t bbs_index, std::span<const efi::HddInfo> ide_channels) {
  constexpr size_t kSataCapabilities = 76;
  constexpr uint16_t kSataSpeeds = 0x0006;
  const size_t drive = size_t{bbs_index} - 1;
  if (drive / 2 >= ide_channels.size()) return false;
  const uint16_t capabilities = ide_channels[drive / 2].identify[drive % 2][kSataCapabilities];
  return capabilities != 0xFFFF && (capabilities & kSataSpeeds);
}

std::optional<String> DescribeAtapi(const efi::AtapiNode& node, bool sata) {
  constexpr StringId kPositions[] = {StringId::PrimaryMaster, StringId::PrimarySlave,
                                     StringId::SecondaryMaster, StringId::SecondarySlave};
  const size_t position = 2 * node.secondary + node.slave;
  if (position >= std::size(kPositions)) return std::nullopt;
  return sata ? Text(StringId::BbsSata, position) : Text(kPositions[position]);
}

String DescribeUsbClass(uint8_t device_class) {
  constexpr uint8_t kPhysical = 5;
  constexpr uint8_t kMassStorage = 8;
  if (device_class == kPhysical) return Text(StringId::BbsUsbPhysical, device_class);
  return Text(device_class == kMassStorage ? StringId::BbsUsbMassStorage : StringId::BbsUsbClass,
              device_class);
}

String DescribeMacAddress(Bytes data) {
  constexpr size_t kEthernetAddressSize = 6;
  std::string address;
  for (const uint8_t byte : Slice(data, 0, kEthernetAddressSize).value_or({})) {
    address += Format(address.empty() ? "%02X" : ":%02X", byte);
  }
  return Text(StringId::BbsMacAddress, address);
}

// A node whose text is a format filled with up to two of its fields.
struct NodeText {
  struct Field {
    uint8_t offset = 0;  // In the node's data.
    uint8_t width = 0;
  };

  Kind kind;
  StringId format;
  Field first{};
  Field second{};
};

constexpr NodeText kNodeTexts[] = {
    {Kind::Scsi, StringId::BbsScsi, {0, 2}, {2, 2}},                   // Target, LUN.
    {Kind::FibreChannel, StringId::BbsFibreChannel, {4, 8}, {12, 8}},  // World-wide name, LUN.
    {Kind::Firewire, StringId::BbsFirewire},
    {Kind::Usb, StringId::BbsUsbPort, {0, 1}},
    {Kind::I2o, StringId::BbsI2o, {0, 4}},                 // Target.
    {Kind::InfiniBand, StringId::BbsInfiniBand, {36, 8}},  // Device id.
    {Kind::MessagingVendor, StringId::BbsVendorDevice},
    {Kind::Ipv4, StringId::BbsIpv4, {8, 2}},   // Local port.
    {Kind::Ipv6, StringId::BbsIpv6, {32, 2}},  // Local port.
    {Kind::Uart, StringId::BbsUart, {4, 8}},   // Baud rate.
    {Kind::LogicalUnit, StringId::BbsLogicalUnit, {0, 1}},
    {Kind::Sata, StringId::BbsSataPort, {0, 2}},
    {Kind::Iscsi, StringId::BbsIscsi, {4, 8}},  // LUN.
};

std::optional<String> DescribeConnection(const DevicePathNode& node, bool sata) {
  if (const auto atapi = node.As<efi::AtapiNode>()) return DescribeAtapi(*atapi, sata);
  if (const auto usb = node.As<efi::UsbClassNode>()) return DescribeUsbClass(usb->device_class);
  if (node.kind == Kind::MacAddress) return DescribeMacAddress(node.data);
  const auto read = [&node](NodeText::Field field) {
    return LoadUnsigned(Slice(node.data, field.offset, field.width).value_or({}));
  };
  for (const NodeText& text : kNodeTexts) {
    if (text.kind == node.kind) return Text(text.format, read(text.first), read(text.second));
  }
  return std::nullopt;
}

String TypeName(efi::BbsDeviceType type) {
  switch (type) {
    case efi::BbsDeviceType::Floppy: return Text(StringId::BbsFloppy);
    case efi::BbsDeviceType::HardDisk: return Text(StringId::BbsHardDisk);
    case efi::BbsDeviceType::CdRom: return Text(StringId::BbsCdRom);
    case efi::BbsDeviceType::Usb: return Text(StringId::BbsUsb);
    case efi::BbsDeviceType::Network: return Text(StringId::BbsNetwork);
    case efi::BbsDeviceType::Bev: return Text(StringId::BbsBev);
    default: return Text(StringId::BbsUnknown);
  }
}

std::optional<String> ReadDescription(const efi::BbsTableEntry& entry) {
  const uint64_t address = entry.description_segment * uint64_t{16} + entry.description_offset;
  if (address == 0) return std::nullopt;
  String text;
  while (text.size() < kMaxNameLength) {
    const uint8_t character = hardware::ReadMmio8(address + text.size());
    if (character == 0) break;
    text += character;
  }
  return text;
}

// The path of a disk that only its option ROM can reach.
Result<DevicePath> FindOptionRomDisk(const efi::BbsTableEntry& entry) {
  if (entry.device_type == efi::BbsDeviceType::CdRom) return Status::NotFound;
  for (const efi::Handle handle : LocateHandles<efi::BlockIoProtocol>()) {
    DevicePath path = DevicePath::OfHandle(handle).value_or({});
    for (const DevicePathNode& node : path.Nodes()) {
      const auto disk = node.As<efi::OptionRomDiskNode>();
      if (disk && disk->bus == entry.bus && disk->device == entry.device &&
          disk->function == entry.function && disk->drive_number == entry.assigned_drive_number) {
        return path;
      }
    }
  }
  return Status::NotFound;
}

}  // namespace

String NameBbsDevice(const BbsTable& table, uint16_t bbs_index) {
  const efi::BbsTableEntry& entry = table.entries[bbs_index];
  Result<DevicePath> path = Status::NotFound;
  if (entry.handle) path = DevicePath::OfHandle(entry.handle);

  std::optional<String> name = ReadDescription(entry);
  if (!name) {
    const auto connection = BuildBbsDeviceName(path.value_or({}), bbs_index, table.ide_channels);
    name = Format(u"%s %s", connection.value_or(Text(StringId::BbsUnknown)),
                  TypeName(entry.device_type));
  }
  if (!path) path = FindOptionRomDisk(entry);
  const std::optional<String> size = GetDeviceSizeSuffix(path.value_or({}));
  if (!size) return name->substr(0, kMaxNameLength);
  return Format(u"%s %s ", TrimTrailingBlanks(*name), *size).substr(0, kMaxNameLength - 1);
}

std::optional<String> BuildBbsDeviceName(const DevicePath& path, uint16_t bbs_index,
                                         std::span<const efi::HddInfo> ide_channels) {
  std::optional<String> name;
  for (const DevicePathNode& node : path.Nodes()) {
    if (const auto text = DescribeConnection(node, IsSataDrive(bbs_index, ide_channels))) {
      name = text->substr(0, kMaxNameLength);
    }
  }
  return name;
}

}  // namespace post
