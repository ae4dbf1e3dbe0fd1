#include "post/boot/boot_now.h"

#include <algorithm>

#include "engine/boot/legacy_dev_order.h"
#include "engine/hooks.h"
#include "engine/services/board_hooks.h"
#include "engine/variables/variable_cache.h"
#include "platform/contains.h"
#include "platform/debug.h"
#include "platform/protocol.h"
#include "platform/protocols/guids.h"
#include "platform/variable.h"
#include "post/boot/boot_options.h"
#include "post/boot/launch.h"
#include "post/boot/legacy_priorities.h"
#include "post/flow/setup_entry.h"
#include "post/post_state.h"
#include "post/text/screen_buffer.h"

namespace post {
namespace {

using engine::OptionOrder;

constexpr uint32_t kBbsPopupMark = 0x55AA55AA;

struct Entry {
  const BootOptionRecord* option;
  size_t device;  // Within a legacy option's group.
};

size_t EntryCount(const BootOptionRecord& option) {
  return option.IsLegacy() ? option.bbs_devices.size() : 1;
}

OptionOrder CachedBootOrder() {
  return ReadArray<uint16_t>(engine::CopyCachedVariable(engine::variable::kBootOrder));
}

// In stored order the disabled options, which the cache holds as markers, follow in list order.
OptionOrder OptionNumbers(EntryOrder order) {
  OptionOrder numbers;
  if (order == EntryOrder::Stored) {
    numbers = CachedBootOrder();
    const auto marker =
        std::find(numbers.begin(), numbers.end(), engine::OrderDisabledMarkers().boot_order);
    if (marker == numbers.end()) return numbers;
    numbers.erase(marker, numbers.end());
  }
  for (const BootOptionRecord& option : BootOptionList()) {
    if (!Contains(numbers, option.option_number)) numbers.push_back(option.option_number);
  }
  return numbers;
}

std::optional<Entry> FindEntry(size_t index, EntryOrder order) {
  for (const uint16_t number : OptionNumbers(order)) {
    const BootOptionRecord* option = FindBootOption(number);
    if (!option) break;
    if (index < EntryCount(*option)) return Entry{option, index};
    index -= EntryCount(*option);
  }
  return std::nullopt;
}

// An edit reorders the group's words, so an entry goes by its own device's word, not by the word
// at its position: an enabled word holds the bare index, a disabled one a marker or a high byte.
bool IsDeviceDisabled(const Entry& entry) {
  const auto group =
      engine::ParseLegacyGroup(engine::ReadVariableCacheFirst(engine::variable::kLegacyDevOrder),
                               entry.option->group_offset);
  return !group || !Contains(group->devices, entry.option->bbs_devices[entry.device].bbs_index);
}

}  // namespace

BootNowState& BootNow() {
  // The boot-now list, made on first use and reached only through this function.
  static BootNowState state;
  return state;
}

uint16_t CountBootNowEntries() {
  size_t count = 0;
  for (const BootOptionRecord& option : BootOptionList()) count += EntryCount(option);
  return static_cast<uint16_t>(count);
}

void PublishBootNowCount() {
  PublishCount(u"BootNowCount", kBootNowCountGuid, CountBootNowEntries());
}

Status BuildBootNowList() {
  SignalSetupEntered();
  PublishBootNowCount();
  TRY(engine::BuildVariableCache(&engine::StandardDefaults()));
  SetScreenSize(kLargeScreenColumns, kLargeScreenRows);
  BootNow().names.clear();
  for (size_t entry = 0, count = CountBootNowEntries(); entry < count; ++entry) {
    BootNow().names.push_back(GetBootNowEntryName(entry));
  }
  return Status::Success;
}

std::optional<String> GetBootNowEntryName(size_t index, EntryOrder order) {
  const std::optional<Entry> entry = FindEntry(index, order);
  if (!entry || entry->option->IsHidden()) return std::nullopt;
  const BootOptionRecord& option = *entry->option;
  return option.IsLegacy() ? option.bbs_devices[entry->device].name : option.name;
}

bool IsBootNowEntryDisabled(size_t index, EntryOrder order, DisabledBy by) {
  if (order == EntryOrder::Stored && CachedBootOrder().empty()) return true;
  const std::optional<Entry> entry = FindEntry(index, order);
  if (!entry) return false;
  const BootOptionRecord& option = *entry->option;
  const bool enabled = by == DisabledBy::Order ? Contains(CachedBootOrder(), option.option_number)
                                               : option.IsActive();
  return !enabled || (option.IsLegacy() && IsDeviceDisabled(*entry));
}

Status BootBootNowEntry(size_t index) {
  engine::CallHook(engine::HookBootNowSelected);
  if (BootOptionList().empty()) return Status::NotFound;
  const std::optional<Entry> entry = FindEntry(index, EntryOrder::List);
  if (!entry) return Status::OutOfResources;
  if (entry->option->IsLegacy() && Failed(SetBbsPriorities(*entry->option, entry->device))) {
    return Status::Unsupported;
  }

  efi::Handle handle = nullptr;
  ReportIfFailed(InstallProtocol(handle, kBootNowInProgressGuid, nullptr),
                 "Boot-now mark not installed");
  const Status status = LaunchAsCurrent(*entry->option);
  ReportIfFailed(UninstallProtocol(handle, kBootNowInProgressGuid, nullptr),
                 "Boot-now mark not removed");
  return status;
}

void BootSelectedThenOthers() {
  if (engine::State().enter_setup) return;
  const size_t selection = BootNow().selection;
  // An entry that does not boot gives way to the next one.
  (void)BootBootNowEntry(selection);
  for (size_t entry = 0; entry < BootNow().names.size(); ++entry) {
    if (entry != selection && !IsBootNowEntryDisabled(entry)) (void)BootBootNowEntry(entry);
  }
}

void MarkBbsPopupAndBoot() {
  ReportIfFailed(SetVariable(u"BbsPopupCalled", engine::kLastBootGuid, kVariableBootOnly,
                             AsBytes(kBbsPopupMark)),
                 "Boot menu mark not stored");
  BootSelectedThenOthers();
}

}  // namespace post
