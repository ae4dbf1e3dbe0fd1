#include "engine/boot/boot_option_record.h"

#include <algorithm>
#include <optional>

#include "engine/upcalls.h"

namespace engine {
namespace {

// The boot option model's own state, reached only in this file.
DisabledMarkers markers;
// Kept by number, since the records move when the list changes.
std::optional<uint16_t> current_legacy_option;

BootOptionRecord* Find(std::span<BootOptionRecord> options, uint16_t number) {
  const auto found = std::ranges::find(options, number, &BootOptionRecord::option_number);
  return found == options.end() ? nullptr : &*found;
}

}  // namespace

bool BootOptionRecord::IsLegacy() const {
  constexpr uint16_t kIgnoredTypeBit = 0x80;
  const uint16_t kind = std::to_underlying(device_path.Raw()->kind) & ~kIgnoredTypeBit;
  return efi::DevicePathKind{kind} == efi::DevicePathKind::Bbs;
}

DisabledMarkers& OrderDisabledMarkers() { return markers; }

BootOptionRecord* FindBootOption(uint16_t number) { return Find(upcall::BootOptions(), number); }

BootOptionRecord* FindDriverOption(uint16_t number) {
  return Find(upcall::DriverOptions(), number);
}

BootOptionRecord* CurrentLegacyGroup() {
  return current_legacy_option ? FindBootOption(*current_legacy_option) : nullptr;
}

void SetCurrentLegacyGroup(const BootOptionRecord* option) {
  current_legacy_option = option ? std::optional{option->option_number} : std::nullopt;
}

}  // namespace engine
