// The legacy BIOS's table of devices, and their priorities just before a legacy boot.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/boot/boot_option_record.h"
#include "platform/efi/legacy_bios.h"

namespace post {

struct BbsTable {
  // The entry that a device word of "LegacyDevOrder" names; null when it lies past the table.
  efi::BbsTableEntry* Find(uint16_t device_word) const {
    const uint8_t index = static_cast<uint8_t>(device_word);
    return index < entries.size() ? &entries[index] : nullptr;
  }

  efi::LegacyBiosProtocol* bios;
  std::span<efi::BbsTableEntry> entries;
  std::span<const efi::HddInfo> ide_channels;
};

// NotFound without a legacy BIOS.
Result<BbsTable> GetBbsTable();

// Numbers the enabled devices of the legacy options among `order`, group after group.
Status SetLegacyBootPriorities(std::span<const uint16_t> order);

// Puts that device of the option's group first, and all others behind it as "BootOrder" has them.
Status SetBbsPriorities(const engine::BootOptionRecord& option, size_t device);

}  // namespace post
