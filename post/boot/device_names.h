// The names shown for disks and other devices.
#pragma once

#include <optional>

#include "platform/base.h"
#include "platform/device_path.h"

namespace post {

StringView TrimTrailingBlanks(StringView text);

// The disk that a partition is on; any other handle is its own whole disk.
efi::Handle FindWholeDiskHandle(efi::Handle handle);

// " (488MB) " for the disk that the path leads to over ATA, USB or NVMe.
std::optional<String> GetDeviceSizeSuffix(const DevicePath& path);

// The model, as the disk's driver or that of a controller above it names it; empty without one.
String GetDriveName(efi::Handle disk);

// The name with the connector and the model of the disk that a short hard-drive path is on.
std::optional<String> FormatBootOptionName(const DevicePath& path, StringView name);
void RenameHardDiskBootOptions();

String DescribeDevicePath(const DevicePath& path);

}  // namespace post
