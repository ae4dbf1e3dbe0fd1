#include "engine/boot/option_order.h"

#include <algorithm>
#include <vector>

#include "engine/boot/boot_option_record.h"
#include "engine/boot/legacy_dev_order.h"
#include "engine/first_failure.h"
#include "engine/support/platform_services.h"
#include "engine/upcalls.h"
#include "engine/variables/variable_store.h"
#include "platform/byte_reader.h"
#include "platform/byte_writer.h"
#include "platform/contains.h"
#include "platform/format.h"
#include "platform/variable.h"

namespace engine {
namespace {

using Order = std::vector<uint16_t>;

// What differs between boot options and driver options.
struct OptionFamily {
  String VariableName(uint16_t number) const { return Format(u"%s%04X", prefix, number); }

  StringView prefix;
  StringView order_name;
  std::span<BootOptionRecord> options;
  BootOptionRecord* (*find)(uint16_t number);
  uint16_t marker;
};

OptionFamily FamilyOf(OptionKind kind) {
  const DisabledMarkers& markers = OrderDisabledMarkers();
  if (kind == OptionKind::Boot)
    return {u"Boot", u"BootOrder", upcall::BootOptions(), FindBootOption, markers.boot_order};
  return {u"Driver", u"DriverOrder", upcall::DriverOptions(), FindDriverOption,
          markers.driver_order};
}

bool Lists(const Order& order, const BootOptionRecord& option) {
  return Contains(order, option.option_number);
}

Status SaveAttributes(const OptionFamily& family, BootOptionRecord& option, uint32_t attributes) {
  const String name = family.VariableName(option.option_number);
  auto stored = GetVariable(name, efi::kGlobalVariableGuid);
  if (stored && Succeeded(WriteAt(*stored, 0, attributes)))
    TRY(SetVariable(name, efi::kGlobalVariableGuid, kVariableStored, *stored));
  option.attributes = attributes;
  return Status::Success;
}

// The markers give way to the disabled options, in the order of the option list.
Order StoredForm(const OptionFamily& family, const Order& cached) {
  Order order = cached;
  auto slot = order.begin();
  for (const BootOptionRecord& option : family.options) {
    if (option.IsHidden() || Lists(cached, option)) continue;
    slot = std::find(slot, order.end(), family.marker);
    if (slot == order.end()) break;
    *slot = option.option_number;
  }
  // The list may not know every option: it is not built before the post flow, and the fast flow
  // reads one option only.
  std::erase_if(order, [&](uint16_t number) {
    return !family.find(number) &&
           !GetVariable(family.VariableName(number), efi::kGlobalVariableGuid);
  });
  return order;
}

}  // namespace

void ChoosePriority(std::span<uint16_t> slots, size_t position, uint16_t value, uint16_t marker) {
  if (position >= slots.size() || slots[position] == value) return;
  const auto slot = slots.begin() + position;
  const auto holder = std::ranges::find(slots, value);

  if (value == marker) {
    std::rotate(slot, slot + 1, slots.end());
    slots.back() = marker;
  } else if (*slot != marker) {
    if (holder != slots.end()) *holder = *slot;
    *slot = value;
  } else if (holder != slots.end()) {
    std::rotate(holder, holder + 1, std::find(holder, slots.end(), marker));
  } else {
    *std::ranges::find(slots, marker) = value;
  }
}

ByteVector MoveOrderEntry(OptionKind kind, Bytes cached, size_t offset, uint16_t value) {
  const OptionFamily family = FamilyOf(kind);
  Order order = ReadArray<uint16_t>(cached);
  std::vector<size_t> places;
  Order visible;
  for (size_t place = 0; place < order.size(); ++place) {
    const BootOptionRecord* option = family.find(order[place]);
    if (option && option->IsHidden()) continue;
    places.push_back(place);
    visible.push_back(order[place]);
  }

  const auto chosen = std::ranges::find(places, offset / sizeof(uint16_t));
  ChoosePriority(visible, chosen - places.begin(), value, family.marker);
  for (size_t i = 0; i < places.size(); ++i) order[places[i]] = visible[i];
  return ToVector(ElementBytes(order));
}

void MarkDisabledOptions(OptionKind kind, ByteVector& value) {
  const OptionFamily family = FamilyOf(kind);
  Order order = ReadArray<uint16_t>(value);
  for (uint16_t& number : order) {
    const BootOptionRecord* option = family.find(number);
    if (option && !option->IsActive() && !option->IsHidden()) number = family.marker;
  }
  std::ranges::copy(ElementBytes(order), value.begin());
}

Status SaveOptionOrder(OptionKind kind, Bytes cached) {
  const OptionFamily family = FamilyOf(kind);
  const Order enabled = ReadArray<uint16_t>(cached);
  FirstFailure result;
  for (BootOptionRecord& option : family.options) {
    uint32_t attributes = option.attributes;
    if (!option.IsHidden()) attributes &= ~BootOptionRecord::kActive;
    if (!option.IsHidden() && Lists(enabled, option)) attributes |= BootOptionRecord::kActive;
    result.Note(SaveAttributes(family, option, attributes));
  }

  const ByteVector order = ToVector(ElementBytes(StoredForm(family, enabled)));
  if (kind == OptionKind::Boot &&
      order != GetVariable(family.order_name, efi::kGlobalVariableGuid).value_or({}))
    SignalProtocolGuid(kLegacyDevOrderChangedGuid);
  result.Note(
      SetOrDeleteVariable(family.order_name, efi::kGlobalVariableGuid, kVariableStored, order));
  return result.status();
}

}  // namespace engine
