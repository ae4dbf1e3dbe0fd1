#include "post/boot/legacy_groups.h"

#include <algorithm>

#include "engine/boot/legacy_dev_order.h"
#include "engine/strings/hii_strings.h"
#include "engine/support/platform_services.h"
#include "engine/variables/variable_cache.h"
#include "platform/contains.h"
#include "platform/debug.h"
#include "platform/protocols/guids.h"
#include "platform/variable.h"
#include "post/boot/bbs_names.h"
#include "post/boot/boot_options.h"
#include "post/boot/legacy_priorities.h"
#include "resources/string_id.h"

namespace post {
namespace {

using engine::LegacyGroup;

constexpr StringView kLegacyDevOrder = u"LegacyDevOrder";

bool IsDisabled(uint16_t word) { return (word & LegacyGroup::kDisabled) == LegacyGroup::kDisabled; }
uint16_t BbsIndex(uint16_t word) { return word & ~LegacyGroup::kDisabled; }

Result<DevicePath> PathOf(const efi::BbsTableEntry& entry) {
  if (!entry.handle) return Status::NotFound;
  return DevicePath::OfHandle(entry.handle);
}

Result<LegacyGroup> CachedGroup(const BootOptionRecord& option) {
  return engine::ParseLegacyGroup(engine::ReadVariableCacheFirst(engine::variable::kLegacyDevOrder),
                                  option.group_offset);
}

// Hands out the groups of a value, each at most once.
class GroupPool {
 public:
  explicit GroupPool(Bytes value) : groups_(engine::ParseLegacyGroups(value)) {
    damaged_ =
        (groups_.empty() ? 0 : groups_.back().offset + groups_.back().size()) != value.size();
  }

  std::vector<LegacyGroup>& groups() { return groups_; }

  // NotFound when none suits the option; VolumeCorrupted when the search ran into a bad length.
  template <class Suits>
  Result<LegacyGroup> Take(const BootOptionRecord& option, Suits suits) {
    const auto found = std::find_if(groups_.begin(), groups_.end(), [&](const LegacyGroup& group) {
      return group.device_type == std::to_underlying(LegacyDeviceType(option)) &&
             !group.devices.empty() && suits(group);
    });
    if (found == groups_.end()) return damaged_ ? Status::VolumeCorrupted : Status::NotFound;
    LegacyGroup group = std::move(*found);
    groups_.erase(found);
    return group;
  }

 private:
  std::vector<LegacyGroup> groups_;
  bool damaged_;
};

bool BootOptionMatchesBbsDevice(const BootOptionRecord& option, const efi::BbsTableEntry& device) {
  const Result<DevicePath> path = PathOf(device);
  if (option.further_paths.empty() || !path) return true;
  const Result<DevicePath> own_path = DevicePath::From(option.further_paths);
  if (own_path && *own_path == *path) return true;
  return std::to_underlying(efi::TypeOf(path->Raw()->kind)) ==
         std::to_underlying(LegacyDeviceType(option));
}

bool IsDeviceInDisabledDevs(const efi::BbsTableEntry& device) {
  const Result<DevicePath> path = PathOf(device);
  if (!path) return true;
  const ByteVector disabled = GetVariable(u"DisabledDevs", kBootManagerGuid).value_or({});
  for (Bytes rest = disabled; const auto listed = DevicePath::From(rest);) {
    if (*listed == *path) return true;
    rest = rest.subspan(listed->View().size());
  }
  return false;
}

// Only devices that the user disabled stay so, behind the others.
void SettleDisabledDevices(const BbsTable& table, LegacyGroup& group) {
  const bool network = group.device_type == std::to_underlying(efi::BbsDeviceType::Network);
  for (uint16_t& word : group.devices) {
    if (IsDisabled(word) && (network || !IsDeviceInDisabledDevs(*table.Find(word)))) {
      word = BbsIndex(word);
    }
  }
  SwapToBack(group.devices, IsDisabled);
}

// A new value, and where its groups belong. The records learn of them only once it is complete.
struct Arrangement {
  void Add(BootOptionRecord& option, LegacyGroup group) {
    group.offset = value.size();
    engine::AppendLegacyGroup(value, group);
    owners.emplace_back(&option, std::move(group));
  }

  ByteVector value;
  std::vector<std::pair<BootOptionRecord*, LegacyGroup>> owners;
};

// Returns the number of groups.
Result<size_t> ArrangeStoredGroups(const BbsTable& table) {
  uint32_t attributes = 0;
  const Result<ByteVector> stored = GetVariable(kLegacyDevOrder, kLegacyDevOrderGuid, &attributes);
  const engine::OptionOrder order = ReadBootOrder();
  if (!stored || order.empty()) return size_t{0};

  GroupPool pool{*stored};
  for (LegacyGroup& group : pool.groups()) {
    std::erase_if(group.devices, [&](uint16_t word) { return !table.Find(word); });
  }
  Arrangement arranged;
  engine::OptionOrder kept;
  for (const uint16_t number : order) {
    BootOptionRecord* option = FindBootOption(number);
    if (!option) continue;
    if (option->IsLegacy()) {
      Result<LegacyGroup> group = pool.Take(*option, [&](const LegacyGroup& candidate) {
        return BootOptionMatchesBbsDevice(*option, *table.Find(candidate.devices.front()));
      });
      if (group.error() == Status::NotFound) continue;
      TRY(group.error());
      SettleDisabledDevices(table, *group);
      arranged.Add(*option, std::move(*group));
    }
    kept.push_back(number);
  }

  for (const auto& [option, group] : arranged.owners) {
    option->group_offset = group.offset;
    option->bbs_devices.clear();
    for (const uint16_t word : group.devices) {
      option->bbs_devices.push_back({BbsIndex(word), NameBbsDevice(table, BbsIndex(word))});
    }
  }
  ReportIfFailed(SetVariable(kLegacyDevOrder, kLegacyDevOrderGuid, attributes, arranged.value),
                 "Legacy device order not stored");
  WriteBootOrder(kept);
  return arranged.owners.size();
}

}  // namespace

efi::BbsDeviceType LegacyDeviceType(const BootOptionRecord& option) {
  const Bytes first_node_data = option.device_path.Nodes().front().data;
  return ReadAt<efi::BbsDeviceType>(first_node_data).value_or({});
}

ByteVector ReadLegacyDevOrder() {
  return GetVariable(kLegacyDevOrder, kLegacyDevOrderGuid).value_or({});
}

Status BuildLegacyGroups() {
  const size_t groups = TRY(ArrangeStoredGroups(TRY(GetBbsTable())));
  PublishCount(u"LegacyDev", kLegacyDevOrderGuid, groups);
  PublishCount(u"LegacyGroup", kLegacyDevOrderGuid, 0);
  return Status::Success;
}

void RebuildLegacyDevOrder(ByteVector& target, Bytes source) {
  const engine::OptionOrder order = ReadBootOrder();
  if (!GetBbsTable() || order.empty()) return;

  GroupPool pool{source};
  Arrangement arranged;
  bool complete = true;
  for (const uint16_t number : order) {
    BootOptionRecord* option = FindBootOption(number);
    complete = option != nullptr;
    if (!complete) break;
    if (!option->IsLegacy() || option->bbs_devices.empty()) continue;
    Result<LegacyGroup> group = pool.Take(*option, [&](const LegacyGroup& candidate) {
      return Contains(candidate.devices, option->bbs_devices.front().bbs_index);
    });
    if (group.error() == Status::VolumeCorrupted) return;
    if (group) arranged.Add(*option, std::move(*group));
  }

  arranged.value.resize(source.size());
  if (ReadLegacyDevOrder() != arranged.value) {
    engine::SignalProtocolGuid(engine::kLegacyDevOrderChangedGuid);
  }
  if (!complete) return;
  for (const auto& [option, group] : arranged.owners) option->group_offset = group.offset;
  target = std::move(arranged.value);
}

void SelectLegacyGroup(size_t n) {
  for (const BootOptionRecord& option : BootOptionList()) {
    if (option.IsLegacy() && !option.IsHidden() && n-- == 0) {
      return engine::SetCurrentLegacyGroup(&option);
    }
  }
}

bool HasEnabledDevice(const BootOptionRecord& option) {
  const Result<LegacyGroup> group = CachedGroup(option);
  return group && !group->devices.empty() && !(group->devices.front() & LegacyGroup::kDisabled);
}

std::optional<String> GetLegacyGroupName(const BootOptionRecord& option) {
  const Result<LegacyGroup> group = CachedGroup(option);
  if (!group || group->devices.empty()) return std::nullopt;
  const uint16_t first = group->devices.front();
  if (IsDisabled(first)) return engine::GetHiiString(StringId::DisabledInBbsOrder);
  for (const engine::BbsDeviceEntry& device : option.bbs_devices) {
    if (device.bbs_index == first) return device.name;
  }
  return option.name;
}

Result<uint16_t> StepLegacyPriority(size_t offset, bool up) {
  const BootOptionRecord* option = CurrentLegacyGroup();
  if (!option) return Status::NotFound;
  const LegacyGroup group = TRY(CachedGroup(*option));
  const size_t slot = (offset - group.offset - LegacyGroup::kHeadSize) / sizeof(uint16_t);
  if (slot >= group.devices.size()) return Status::InvalidParameter;

  const uint16_t own = group.devices[slot];
  const size_t neighbour = up ? slot - 1 : slot + 1;
  const bool can_move =
      !IsDisabled(own) && neighbour < group.devices.size() && !IsDisabled(group.devices[neighbour]);
  return can_move ? group.devices[neighbour] : own;
}

}  // namespace post
