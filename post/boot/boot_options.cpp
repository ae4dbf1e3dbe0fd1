#include "post/boot/boot_options.h"

#include <algorithm>

#include "engine/variables/variable_cache.h"
#include "platform/contains.h"
#include "platform/debug.h"
#include "platform/format.h"
#include "platform/protocols/guids.h"
#include "platform/variable.h"
#include "post/boot/boot_now.h"
#include "post/boot/device_names.h"
#include "post/boot/hot_keys.h"
#include "post/boot/legacy_groups.h"
#include "post/boot/load_option.h"
#include "post/flow/boot_flows.h"

namespace post {
namespace {

using engine::OptionOrder;

StringView OrderName(OptionKind kind) {
  return kind == OptionKind::Boot ? u"BootOrder" : u"DriverOrder";
}

OptionOrder ReadOrder(OptionKind kind) {
  return ReadArray<uint16_t>(GetVariable(OrderName(kind), efi::kGlobalVariableGuid).value_or({}));
}

void WriteOrder(OptionKind kind, std::span<const uint16_t> order) {
  ReportIfFailed(
      SetVariable(OrderName(kind), efi::kGlobalVariableGuid, kVariableStored, ElementBytes(order)),
      "Option order not stored");
}

// In the fast flow only the first option is of interest.
std::vector<VariableName> FastFlowVariables() {
  const auto first = ReadAt<uint16_t>(engine::ReadVariableCacheFirst(engine::variable::kBootOrder));
  if (!first) return {};
  return {{Format(u"Boot%04X", *first), efi::kGlobalVariableGuid}};
}

Status AddOption(OptionKind kind, uint16_t number, StringView name) {
  if (FindOption(kind, number)) return Status::AlreadyStarted;
  BootOptionRecord option =
      TRY(ParseLoadOption(number, TRY(GetVariable(name, efi::kGlobalVariableGuid))));
  if (kind == OptionKind::Boot) {
    if (const auto size = GetDeviceSizeSuffix(option.device_path)) {
      option.name = String{TrimTrailingBlanks(option.name)} + *size;
    }
  }
  OptionList(kind).push_back(std::move(option));
  return Status::Success;
}

// Returns the list's disabled marker.
uint16_t BuildList(OptionKind kind, std::span<const VariableName> variables) {
  OptionList(kind).clear();
  for (const VariableName& variable : variables) {
    const auto number =
        ParseOptionNumber(variable.name, kind == OptionKind::Boot ? u"Boot" : u"Driver");
    // A damaged option, or a second one of the same number, is left out.
    if (number) (void)AddOption(kind, *number, variable.name);
  }
  uint16_t marker = 0xFFFF;
  while (FindOption(kind, marker)) --marker;
  return marker;
}

// Lists every option once: the active ones in their stored order, the other active ones, the rest.
void NormaliseOrder(OptionKind kind) {
  uint32_t attributes = 0;
  const Result<ByteVector> read =
      GetVariable(OrderName(kind), efi::kGlobalVariableGuid, &attributes);
  const ByteVector stored = read.value_or({});
  OptionOrder order;
  const auto add = [&order](const BootOptionRecord& option) {
    if (Contains(order, option.option_number)) return;
    order.push_back(option.option_number);
  };
  for (const uint16_t number : ReadArray<uint16_t>(stored)) {
    const BootOptionRecord* option = FindOption(kind, number);
    if (option && option->IsActive()) add(*option);
  }
  for (const BootOptionRecord& option : OptionList(kind)) {
    if (option.IsActive()) add(option);
  }
  for (const BootOptionRecord& option : OptionList(kind)) add(option);
  MoveHiddenOptionsBack(kind, order);
  // Most boots find the order as it should be; a write of the same bytes changes nothing, and
  // costs the flash a round trip.
  if (attributes == kVariableStored && std::ranges::equal(stored, ElementBytes(order))) return;
  // An empty order is deleted; one that is not there already stays so.
  if (order.empty() && read.error() == Status::NotFound) return;
  WriteOrder(kind, order);
}

void NormaliseBootOrder() {
  NormaliseOrder(OptionKind::Boot);
  // A machine without a legacy BIOS has no groups to build.
  if (const Status groups = BuildLegacyGroups(); groups != Status::NotFound) {
    ReportIfFailed(groups, "Legacy groups not built");
  }
  engine::RefreshCachedVariable(engine::variable::kBootOrder);
  engine::RefreshCachedVariable(engine::variable::kLegacyDevOrder);
  PublishCount(u"BootManager", kBootManagerGuid, BootOptionList().size());
  PublishBootNowCount();
}

void NormaliseDriverOrder() {
  NormaliseOrder(OptionKind::Driver);
  PublishCount(u"DriverManager", kDriverManagerGuid, DriverOptionList().size());
  engine::RefreshCachedVariable(engine::variable::kDriverOrder);
}

}  // namespace

std::vector<BootOptionRecord>& OptionList(OptionKind kind) {
  // The boot and driver option lists, made on first use and reached only through this function.
  static std::vector<BootOptionRecord> boot_options;
  static std::vector<BootOptionRecord> driver_options;
  return kind == OptionKind::Boot ? boot_options : driver_options;
}

std::vector<BootOptionRecord>& BootOptionList() { return OptionList(OptionKind::Boot); }
std::vector<BootOptionRecord>& DriverOptionList() { return OptionList(OptionKind::Driver); }

BootOptionRecord* FindOption(OptionKind kind, uint16_t number) {
  return kind == OptionKind::Boot ? FindBootOption(number) : FindDriverOption(number);
}

void BuildBootOptionLists() {
  const bool fast = StoredBootFlow() == BootFlow::Fast;
  const std::vector<VariableName> variables = fast ? FastFlowVariables() : ListVariables();
  engine::OrderDisabledMarkers() = {BuildList(OptionKind::Boot, variables),
                                    BuildList(OptionKind::Driver, variables)};
  ReadBootOptionHotKeys(variables);
  if (fast) return;
  NormaliseBootOrder();
  NormaliseDriverOrder();
}

String GetBootOptionName(const BootOptionRecord& option) {
  return option.IsLegacy() ? GetLegacyGroupName(option).value_or(option.name) : option.name;
}

OptionOrder ReadBootOrder() { return ReadOrder(OptionKind::Boot); }

void WriteBootOrder(std::span<const uint16_t> order) { WriteOrder(OptionKind::Boot, order); }

void MoveHiddenOptionsBack(OptionKind kind, std::span<uint16_t> order) {
  const auto is_hidden = [kind](uint16_t number) {
    const BootOptionRecord* option = FindOption(kind, number);
    return option && option->IsHidden();
  };
  SwapToBack(order, is_hidden);
}

void PublishCount(StringView name, const Guid& vendor, size_t count) {
  ReportIfFailed(engine::PublishVariable(name, vendor, kVariableBootOnly,
                                         AsBytes(static_cast<uint16_t>(count))),
                 "Option count not stored");
}

}  // namespace post
