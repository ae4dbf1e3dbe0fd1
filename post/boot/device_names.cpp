#include "post/boot/device_names.h"

#include <algorithm>

#include "engine/strings/hii_strings.h"
#include "engine/support/platform_services.h"
#include "platform/efi/legacy_bios.h"
#include "platform/efi/storage.h"
#include "platform/format.h"
#include "platform/protocol.h"
#include "post/boot/boot_options.h"
#include "post/boot/image_loader.h"
#include "post/boot/sata_ports.h"
#include "resources/string_id.h"

namespace post {
namespace {

using Kind = efi::DevicePathKind;

constexpr size_t kMaxDriveName = 99;
constexpr size_t kMaxPathText = 511;

bool IsPartition(efi::Handle handle) {
  const auto* disk = HandleProtocol<efi::BlockIoProtocol>(handle);
  return disk && disk->media->logical_partition;
}

// The handles with the protocol on the way from a device up to the root, nearest first.
std::vector<efi::Handle> Ancestors(efi::Handle device, const Guid& protocol) {
  std::vector<efi::Handle> ancestors;
  const DevicePath path = DevicePath::OfHandle(device).value_or({});
  const std::vector<DevicePathNode> nodes = path.Nodes();
  for (size_t length = nodes.size(); length-- > 1;) {
    DevicePath start;
    for (const DevicePathNode& node : std::span{nodes}.first(length)) start.Append(node);
    const auto located = LocateDevicePath(protocol, start);
    if (!located) break;
    ancestors.push_back(located->handle);
  }
  return ancestors;
}

std::optional<String> GetBlockDeviceSizeText(const DevicePath& path) {
  constexpr uint32_t kUnknownBlockSize = 0xFFFF;
  const auto device = LocateDevicePath(efi::BlockIoProtocol::kGuid, path);
  if (!device) return std::nullopt;
  const efi::BlockIoMedia& media =
      *HandleProtocol<efi::BlockIoProtocol>(FindWholeDiskHandle(device->handle))->media;
  if (!media.present || media.block_size == kUnknownBlockSize) return std::nullopt;
  return Format(u" (%dMB) ", (media.last_block + 1) * media.block_size >> 20);
}

String DescribePartition(const efi::HardDriveNode& node) {
  constexpr uint8_t kMbrSignature = 1;
  constexpr uint8_t kGuidSignature = 2;
  const uint32_t number = node.partition_number;
  switch (node.signature_type) {
    case kMbrSignature:
      return Format(u"HD(Part%d,Sig%08X)", number, *ReadAt<uint32_t>(node.signature));
    case kGuidSignature: return Format(u"HD(Part%d,Sig%g)", number, *ReadAt<Guid>(node.signature));
    default:
      return Format(u"HD(Part%d,MBRType=%02x,SigType=%02x)", number, node.partition_format,
                    node.signature_type);
  }
}

// Fails for a node of another kind, and for one that is too short for its kind.
Result<String> DescribeKnownNode(const DevicePathNode& node) {
  constexpr efi::DevicePathType kOldEndType{0xFF};
  if (node.Type() == efi::DevicePathType::Acpi || node.Type() == efi::DevicePathType::End) {
    return String{};
  }
  if (node.Type() == kOldEndType) return String{u"|"};
  switch (node.kind) {
    case Kind::Pci: {
      const auto pci = TRY(node.As<efi::PciNode>());
      return Format(u"PCI(%X|%X)\\", pci.device, pci.function);
    }
    case Kind::Atapi: {
      const auto ata = TRY(node.As<efi::AtapiNode>());
      return Format(u"ATA(%s,%s)\\", ata.secondary ? u"Sec" : u"Pri", ata.slave ? u"Sl" : u"Ma");
    }
    case Kind::Scsi: {
      const auto [target, lun] = TRY((ReadAt<std::array<uint16_t, 2>>(node.data)));
      return Format(u"SCSI(%x,%x)\\", target, lun);
    }
    case Kind::Usb: {
      const auto usb = TRY(node.As<efi::UsbNode>());
      return Format(u"USB(%x,%x)\\", usb.parent_port, usb.interface_number);
    }
    case Kind::PcCard: return Format(u"Pccard(Socket %x)\\", TRY(ReadAt<uint8_t>(node.data)));
    case Kind::HardwareVendor: return Format(u"VenHw(%g)\\", TRY(ReadAt<Guid>(node.data)));
    case Kind::MessagingVendor: return Format(u"VenMsg(%g)\\", TRY(ReadAt<Guid>(node.data)));
    case Kind::HardDrive: return DescribePartition(TRY(node.As<efi::HardDriveNode>()));
    case Kind::CdRom: return Format(u"CDROM(Entry%x)\\", TRY(ReadAt<uint32_t>(node.data)));
    case Kind::MediaVendor: return Format(u"VenMedia(%g)\\", TRY(ReadAt<Guid>(node.data)));
    case Kind::FilePath: return Format(u"%g\\", TRY(ReadAt<Guid>(node.data)));
    default: return Status::Unsupported;
  }
}

}  // namespace

StringView TrimTrailingBlanks(StringView text) {
  return text.substr(0, text.find_last_not_of(u' ') + 1);
}

efi::Handle FindWholeDiskHandle(efi::Handle handle) {
  if (!IsPartition(handle)) return handle;
  const std::vector<efi::Handle> disks = Ancestors(handle, efi::BlockIoProtocol::kGuid);
  const auto whole = std::find_if_not(disks.begin(), disks.end(), IsPartition);
  return whole == disks.end() ? handle : *whole;
}

std::optional<String> GetDeviceSizeSuffix(const DevicePath& path) {
  for (const DevicePathNode& node : path.Nodes()) {
    if (node.kind == Kind::Atapi || node.kind == Kind::Usb || node.kind == Kind::Sata ||
        node.kind == Kind::Nvme || node.kind == efi::OptionRomDiskNode::kKind) {
      return GetBlockDeviceSizeText(path);
    }
  }
  return std::nullopt;
}

String GetDriveName(efi::Handle handle) {
  const efi::Handle disk = FindWholeDiskHandle(handle);
  std::optional<String> name = engine::GetControllerDriverName(disk).name;
  if (!name) {
    for (const efi::Handle parent : Ancestors(disk, efi::DevicePathProtocol::kGuid)) {
      const engine::ControllerName found = engine::GetControllerDriverName(parent, disk);
      name = found.name;
      if (name || found.child_matched) break;
    }
  }
  return name ? String{TrimTrailingBlanks(StringView{*name}.substr(0, kMaxDriveName))} : String{};
}

std::optional<String> FormatBootOptionName(const DevicePath& path, StringView name) {
  const std::optional<DevicePath> full = ExpandHardDiskShortPath(path);
  if (!full) return std::nullopt;
  if (!LocateDevicePath(efi::SimpleFileSystemProtocol::kGuid, *full)) {
    return Format(engine::GetHiiString(StringId::DriveNotPresent), name);
  }
  const auto partition = LocateDevicePath(efi::BlockIoProtocol::kGuid, *full);
  if (!partition) return std::nullopt;
  const efi::Handle disk = FindWholeDiskHandle(partition->handle);
  if (disk == partition->handle) return std::nullopt;

  const String model = GetDriveName(disk);
  const std::optional<uint16_t> port = GetBoardSataPort(disk);
  if (!port) return model.empty() ? String{name} : Format(u"%s (%s)", name, model);
  if (*port == kM2Socket) return Format(u"%s (M.2: %s)", name, model);
  return Format(u"%s (SATA6G_%d: %s)", name, *port + 1, model);
}

void RenameHardDiskBootOptions() {
  for (BootOptionRecord& option : BootOptionList()) {
    if (auto name = FormatBootOptionName(option.device_path, option.name)) {
      option.name = std::move(*name);
    }
  }
}

String DescribeDevicePath(const DevicePath& path) {
  String text;
  for (const DevicePathNode& node : path.Nodes()) {
    const Result<String> known = DescribeKnownNode(node);
    text +=
        known ? *known : Format(u"DevicePath(Type %x, SubType %x)", node.Type(), node.Subtype());
  }
  return text.substr(0, kMaxPathText);
}

}  // namespace post
