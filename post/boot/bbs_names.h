// The names shown for the devices of legacy groups.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "platform/device_path.h"
#include "post/boot/legacy_priorities.h"

namespace post {

// The entry's own description or else its connection and type, followed by its size.
// The index must lie inside the table.
String NameBbsDevice(const BbsTable& table, uint16_t bbs_index);

// How the device is connected, from the last messaging node that says so.
std::optional<String> BuildBbsDeviceName(const DevicePath& path, uint16_t bbs_index,
                                         std::span<const efi::HddInfo> ide_channels);

}  // namespace post
