// A legacy boot option stands for all BBS devices of one type. "LegacyDevOrder" holds their order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "engine/boot/boot_option_record.h"
#include "platform/base.h"
#include "platform/efi/legacy_bios.h"

namespace post {

using engine::CurrentLegacyGroup;

// The stored value; empty when there is none.
ByteVector ReadLegacyDevOrder();

// Of an option for which IsLegacy holds.
efi::BbsDeviceType LegacyDeviceType(const engine::BootOptionRecord& option);

// Gives each legacy option of "BootOrder" its group, and stores both variables to match.
Status BuildLegacyGroups();

// Replaces `target` by the groups of `source`, in the order of the stored "BootOrder".
void RebuildLegacyDevOrder(ByteVector& target, Bytes source);

// Makes the n-th visible legacy option the one whose group the setup pages edit.
void SelectLegacyGroup(size_t n);

// False also for an empty or damaged group.
bool HasEnabledDevice(const engine::BootOptionRecord& option);

// The name of the device that leads the option's group in the cache; none for a damaged group.
std::optional<String> GetLegacyGroupName(const engine::BootOptionRecord& option);

// The value of the neighbour that the current group's slot at `offset` trades places with.
Result<uint16_t> StepLegacyPriority(size_t offset, bool up);

}  // namespace post
