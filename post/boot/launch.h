// Starting boot options. Every function returns when the launch fails or the image exits.
#pragma once

#include <cstdint>
#include <span>

#include "engine/boot/boot_option_record.h"
#include "platform/base.h"
#include "platform/device_path.h"

namespace post {

// Whether a failed launch is reported to the platform's status-code service.
enum class ReportFailures : bool { No, Yes };

Status LaunchBootOption(const DevicePath& path, Bytes optional_data, ReportFailures report);

// With "BootCurrent" set meanwhile. Takes a copy: a loader may open setup and delete the option.
Status LaunchAsCurrent(engine::BootOptionRecord option);

// `remaining_order` starts with the option itself; it orders the legacy devices behind it.
Status BootByOptionNumber(uint16_t number, std::span<const uint16_t> remaining_order = {});

// Starts the file from each firmware volume in turn until one launch succeeds.
Status BootFirmwareFile(const Guid& file);

// Starts the path from each file system in turn until one launch succeeds.
Status BootFilePath(StringView path);

// After a legacy boot has returned, has the legacy BIOS try the further devices of that group.
void RetryLegacyGroupDevices();

}  // namespace post
