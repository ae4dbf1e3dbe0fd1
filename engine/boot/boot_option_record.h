// A Boot#### or Driver#### option. The post layer builds and owns the lists; the engine orders
// and saves them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/base.h"
#include "platform/device_path.h"

namespace engine {

// One device of a legacy option's group.
struct BbsDeviceEntry {
  uint16_t bbs_index = 0;
  String name;
};

struct BootOptionRecord {
  static constexpr uint32_t kActive = 1 << 0;
  static constexpr uint32_t kHidden = 1 << 3;

  bool IsActive() const { return attributes & kActive; }
  bool IsHidden() const { return attributes & kHidden; }
  // Whether the path begins with a BBS node, so that the option stands for a group of devices.
  bool IsLegacy() const;

  uint16_t option_number = 0;
  uint32_t attributes = 0;
  String name;
  DevicePath device_path;    // The first path of the option's file path list.
  ByteVector further_paths;  // The rest of that list: a legacy option's own device.
  ByteVector optional_data;
  size_t group_offset = 0;  // Legacy options: where the group starts in "LegacyDevOrder".
  std::vector<BbsDeviceEntry> bbs_devices;
};

// What stands for a disabled entry in the cached orders: numbers that no option uses.
struct DisabledMarkers {
  uint16_t boot_order = 0xFFFF;  // Also used in "LegacyDevOrder".
  uint16_t driver_order = 0xFFFF;
};

DisabledMarkers& OrderDisabledMarkers();

BootOptionRecord* FindBootOption(uint16_t number);
BootOptionRecord* FindDriverOption(uint16_t number);

// The legacy option whose group the setup pages edit; null when none is chosen or it is gone.
BootOptionRecord* CurrentLegacyGroup();
void SetCurrentLegacyGroup(const BootOptionRecord* option);

}  // namespace engine
