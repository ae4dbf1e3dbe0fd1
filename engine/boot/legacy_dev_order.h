// "LegacyDevOrder": for each legacy boot option, the order of the devices in its group.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/base.h"
#include "platform/protocols/guids.h"

namespace engine {

inline constexpr Guid kLegacyDevOrderChangedGuid{"1B6BC809-C986-4937-934F-1EA58622FE50"};

struct LegacyGroup {
  static constexpr size_t kHeadSize = 6;         // The type and the length word.
  static constexpr uint16_t kDisabled = 0xFF00;  // The low byte of a device is its BBS index.

  size_t size() const { return kHeadSize + devices.size() * sizeof(uint16_t); }

  size_t offset = 0;  // In the value that it was read from.
  uint32_t device_type = 0;
  std::vector<uint16_t> devices;
};

Result<LegacyGroup> ParseLegacyGroup(Bytes value, size_t offset);
// The groups up to the first one that does not fit the value.
std::vector<LegacyGroup> ParseLegacyGroups(Bytes value);
void AppendLegacyGroup(ByteVector& value, const LegacyGroup& group);

// Turns the stored value into its cached form, in which a disabled device is the marker.
void MarkDisabledLegacyDevices(ByteVector& value);
// The cached value with `device` chosen for the slot of the current group at `offset`.
Result<ByteVector> EditLegacyPriority(Bytes cached, size_t offset, uint16_t device);
// The groups of `defaults` in the order of the current value; empty when the two do not agree.
ByteVector FilterLegacyDevOrderDefaults(Bytes defaults);
// Stores the cached value, its groups in the order of the stored "BootOrder", and "DisabledDevs".
Status SaveLegacyDevOrder(ByteVector& cached);

}  // namespace engine
