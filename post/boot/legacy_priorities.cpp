#include "post/boot/legacy_priorities.h"

#include <algorithm>

#include "engine/boot/legacy_dev_order.h"
#include "platform/contains.h"
#include "platform/protocol.h"
#include "post/boot/boot_options.h"
#include "post/boot/legacy_groups.h"

namespace post {
namespace {

void ResetPriorities(const BbsTable& table) {
  for (efi::BbsTableEntry& entry : table.entries) {
    if (entry.boot_priority < efi::kBbsDoNotBoot) entry.boot_priority = efi::kBbsUnprioritised;
  }
}

// A device that the user chose has priority 0 already, and keeps it even when it is disabled.
void AssignGroupPriorities(const BbsTable& table, const BootOptionRecord& option,
                           std::span<const uint16_t> words, uint16_t& next) {
  for (const engine::BbsDeviceEntry& device : option.bbs_devices) {
    efi::BbsTableEntry* entry = table.Find(device.bbs_index);
    const bool enabled = Contains(words, device.bbs_index);
    if (entry && !enabled && entry->boot_priority != 0) entry->boot_priority = efi::kBbsDoNotBoot;
  }
  for (const uint16_t word : words) {
    efi::BbsTableEntry* entry = table.Find(word);
    if (!entry || (word & engine::LegacyGroup::kDisabled)) continue;
    if (entry->boot_priority > efi::kBbsDoNotBoot) entry->boot_priority = next++;
  }
}

Status AssignBbsPriorities(const BbsTable& table, std::span<const uint16_t> order, uint16_t next) {
  const ByteVector stored = ReadLegacyDevOrder();
  for (const uint16_t number : order) {
    const BootOptionRecord* option = FindBootOption(number);
    if (!option || !option->IsLegacy()) continue;
    const engine::LegacyGroup group = TRY(engine::ParseLegacyGroup(stored, option->group_offset));
    AssignGroupPriorities(table, *option, group.devices, next);
  }
  return Status::Success;
}

}  // namespace

Result<BbsTable> GetBbsTable() {
  auto* bios = LocateProtocol<efi::LegacyBiosProtocol>();
  if (!bios) return Status::NotFound;
  uint16_t channel_count = 0;
  uint16_t entry_count = 0;
  efi::HddInfo* channels = nullptr;
  efi::BbsTableEntry* entries = nullptr;
  TRY(bios->GetBbsInfo(bios, &channel_count, &channels, &entry_count, &entries));
  if (!entries) return Status::NotFound;
  return BbsTable{bios, {entries, entry_count}, {channels, channels ? channel_count : size_t{0}}};
}

Status SetLegacyBootPriorities(std::span<const uint16_t> order) {
  const BbsTable table = TRY(GetBbsTable());
  ResetPriorities(table);
  return AssignBbsPriorities(table, order, 0);
}

Status SetBbsPriorities(const BootOptionRecord& option, size_t device) {
  const BbsTable table = TRY(GetBbsTable());
  efi::BbsTableEntry* chosen = device < option.bbs_devices.size()
                                   ? table.Find(option.bbs_devices[device].bbs_index)
                                   : nullptr;
  if (!chosen) return Status::InvalidParameter;
  ResetPriorities(table);
  chosen->boot_priority = 0;
  // A damaged group only ends the list of others.
  (void)AssignBbsPriorities(table, ReadBootOrder(), 1);
  return Status::Success;
}

}  // namespace post
