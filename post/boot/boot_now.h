// What the user can boot at once: one entry per UEFI option and per device of a legacy option.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/base.h"

namespace post {

// List order follows BootOptionList and is the one that BootBootNowEntry counts in; stored order
// follows the cached "BootOrder".
enum class EntryOrder { List, Stored };

// Whether "disabled" goes by the option's active attribute or by the edited orders in the cache.
enum class DisabledBy { Attribute, Order };

struct BootNowState {
  std::vector<std::optional<String>> names;  // By entry; none for a hidden option.
  uint16_t selection = 0;                    // The entry that a boot menu chose.
};

BootNowState& BootNow();

uint16_t CountBootNowEntries();
// Writes that count as "BootNowCount".
void PublishBootNowCount();

// Signals setup entry, rebuilds the variable cache and fills BootNow().names.
Status BuildBootNowList();

// None for the entries of hidden options and past the last entry.
std::optional<String> GetBootNowEntryName(size_t entry, EntryOrder order = EntryOrder::List);

bool IsBootNowEntryDisabled(size_t entry, EntryOrder order = EntryOrder::List,
                            DisabledBy by = DisabledBy::Attribute);

// Returns when the launch fails or the image exits.
Status BootBootNowEntry(size_t entry);

// Boots the selection and then every other enabled entry, unless setup was asked for.
void BootSelectedThenOthers();

// Tells the platform that the boot menu was used, then BootSelectedThenOthers.
void MarkBbsPopupAndBoot();

}  // namespace post
