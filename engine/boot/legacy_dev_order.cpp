#include "engine/boot/legacy_dev_order.h"

#include <algorithm>

#include "engine/boot/boot_option_record.h"
#include "engine/boot/option_order.h"
#include "engine/first_failure.h"
#include "engine/support/platform_services.h"
#include "engine/upcalls.h"
#include "engine/variables/variable_store.h"
#include "platform/byte_reader.h"
#include "platform/byte_writer.h"
#include "platform/contains.h"
#include "platform/debug.h"
#include "platform/variable.h"

namespace engine {
namespace {

constexpr StringView kVariableName = u"LegacyDevOrder";
constexpr uint32_t kHardDisk = 2;

using BbsHandles = std::vector<efi::Handle>;

Result<DevicePath> PathOfDevice(const BbsHandles& handles, uint16_t device) {
  const size_t index = device & ~LegacyGroup::kDisabled;
  if (index >= handles.size() || !handles[index]) return Status::NotFound;
  return DevicePath::OfHandle(handles[index]);
}

bool IsUsbDevicePath(const DevicePath& path) {
  using enum efi::DevicePathKind;
  return std::ranges::any_of(path.Nodes(), [](const DevicePathNode& node) {
    return node.kind == Usb || node.kind == UsbClass || node.kind == UsbWwid;
  });
}

bool StartsWithUsbDevice(const BbsHandles& handles, const LegacyGroup& group) {
  if (group.devices.empty()) return false;
  const auto path = PathOfDevice(handles, group.devices.front());
  return path && IsUsbDevicePath(*path);
}

// USB disks and fixed disks form two groups of the same type.
bool SameKindOfGroup(const BbsHandles& handles, const LegacyGroup& a, const LegacyGroup& b) {
  if (a.device_type != b.device_type) return false;
  return a.device_type != kHardDisk ||
         StartsWithUsbDevice(handles, a) == StartsWithUsbDevice(handles, b);
}

void StoreDevices(ByteVector& value, const LegacyGroup& group) {
  ReportIfFailed(
      WriteBytesAt(value, group.offset + LegacyGroup::kHeadSize, ElementBytes(group.devices)),
      "Legacy group's order not kept");
}

// Puts the devices that the user took out in place of the markers, and collects their paths.
void RestoreDisabledDevices(LegacyGroup& group, const BootOptionRecord& option,
                            const BbsHandles& handles, ByteWriter& paths) {
  for (const BbsDeviceEntry& device : option.bbs_devices) {
    if (Contains(group.devices, device.bbs_index)) continue;
    const auto slot = std::ranges::find(group.devices, OrderDisabledMarkers().boot_order);
    if (slot == group.devices.end()) return;
    *slot = device.bbs_index | LegacyGroup::kDisabled;
    if (const auto path = PathOfDevice(handles, device.bbs_index)) paths.WriteBytes(path->View());
  }
}

}  // namespace

Result<LegacyGroup> ParseLegacyGroup(Bytes value, size_t offset) {
  ByteReader in{value};
  TRY(in.Seek(offset));
  const auto device_type = TRY(in.Read<uint32_t>());
  const auto length = TRY(in.Read<uint16_t>());
  if (length == 0 || length % sizeof(uint16_t) != 0) return Status::InvalidParameter;
  return LegacyGroup{offset, device_type,
                     ReadArray<uint16_t>(TRY(in.Take(length - sizeof length)))};
}

std::vector<LegacyGroup> ParseLegacyGroups(Bytes value) {
  std::vector<LegacyGroup> groups;
  size_t offset = 0;
  while (auto group = ParseLegacyGroup(value, offset)) {
    offset += group->size();
    groups.push_back(*std::move(group));
  }
  return groups;
}

void AppendLegacyGroup(ByteVector& value, const LegacyGroup& group) {
  const auto length = static_cast<uint16_t>(group.size() - sizeof group.device_type);
  ByteWriter out;
  out.Write(group.device_type).Write(length).WriteBytes(ElementBytes(group.devices));
  value.insert(value.end(), out.View().begin(), out.View().end());
}

void MarkDisabledLegacyDevices(ByteVector& value) {
  for (LegacyGroup& group : ParseLegacyGroups(value)) {
    for (uint16_t& device : group.devices)
      if (device & LegacyGroup::kDisabled) device = OrderDisabledMarkers().boot_order;
    StoreDevices(value, group);
  }
}

Result<ByteVector> EditLegacyPriority(Bytes cached, size_t offset, uint16_t device) {
  const BootOptionRecord* option = CurrentLegacyGroup();
  if (!option) return Status::NotFound;
  LegacyGroup group = TRY(ParseLegacyGroup(cached, option->group_offset));
  const size_t first_slot = group.offset + LegacyGroup::kHeadSize;
  if (offset < first_slot || offset >= group.offset + group.size()) return Status::InvalidParameter;

  ChoosePriority(group.devices, (offset - first_slot) / sizeof device, device,
                 OrderDisabledMarkers().boot_order);
  ByteVector value = ToVector(cached);
  StoreDevices(value, group);
  return value;
}

ByteVector FilterLegacyDevOrderDefaults(Bytes defaults) {
  const auto handles = upcall::BbsDeviceHandles();
  const ByteVector current = GetVariable(kVariableName, kLegacyDevOrderGuid).value_or({});
  if (!handles || current.empty() || current.size() != defaults.size()) return {};
  const std::vector<LegacyGroup> offered = ParseLegacyGroups(defaults);
  if (offered.empty() || offered.back().offset + offered.back().size() != defaults.size())
    return {};

  ByteVector result;
  for (const LegacyGroup& group : ParseLegacyGroups(current)) {
    const auto match = std::ranges::find_if(
        offered, [&](const LegacyGroup& other) { return SameKindOfGroup(*handles, group, other); });
    if (match != offered.end()) AppendLegacyGroup(result, *match);
  }
  return result.size() == current.size() ? result : current;
}

Status SaveLegacyDevOrder(ByteVector& cached) {
  const ByteVector boot_order = GetVariable(u"BootOrder", efi::kGlobalVariableGuid).value_or({});
  const BbsHandles handles = upcall::BbsDeviceHandles().value_or({});
  ByteVector reordered;
  ByteVector value;
  ByteWriter disabled_paths;
  for (uint16_t number : ReadArray<uint16_t>(boot_order)) {
    BootOptionRecord* option = FindBootOption(number);
    if (!option || !option->IsLegacy()) continue;
    auto group = ParseLegacyGroup(cached, option->group_offset);
    if (!group) break;
    option->group_offset = reordered.size();
    AppendLegacyGroup(reordered, *group);
    RestoreDisabledDevices(*group, *option, handles, disabled_paths);
    AppendLegacyGroup(value, *group);
  }
  if (value.empty()) return Status::Success;
  cached = std::move(reordered);

  uint32_t attributes = 0;
  const auto stored = GetVariable(kVariableName, kLegacyDevOrderGuid, &attributes);
  if (!stored || *stored != value) SignalProtocolGuid(kLegacyDevOrderChangedGuid);
  FirstFailure result;
  result.Note(SetVariable(kVariableName, kLegacyDevOrderGuid, stored ? attributes : kVariableStored,
                          value));
  result.Note(SetOrDeleteVariable(u"DisabledDevs", kBootManagerGuid, kVariableStoredBootOnly,
                                  disabled_paths.View()));
  return result.status();
}

}  // namespace engine
