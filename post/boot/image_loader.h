// From a boot option's device path to a loaded image.
#pragma once

#include <optional>

#include "platform/base.h"
#include "platform/device_path.h"

namespace post {

inline constexpr StringView kRemovableMediaLoader = u"\\EFI\\BOOT\\BOOTX64.EFI";

bool StartsWithHardDrive(const DevicePath& path);

// The full path for one that starts at a partition; none when no partition matches.
std::optional<DevicePath> ExpandHardDiskShortPath(const DevicePath& path);

// LoadImage as the boot manager, of a path or of a file on a file system's handle.
Result<efi::Handle> LoadImageAt(const DevicePath& path);
Result<efi::Handle> LoadImageAt(efi::Handle file_system, StringView file);

// Whether a load failed because secure boot does not trust the image.
bool IsRefusal(Status load_status);

// Tries the path, then again after a repair of its controller, then the removable-media loader on
// its device. The user is told of an image that secure boot refuses, and a refusal is the result
// when the removable-media loader is not there either.
Result<efi::Handle> LoadBootImage(DevicePath path);

// Each tells the user if, and only if, the status is a refusal by secure boot.
void ShowSecurityViolation(Status legacy_boot_status);
void ShowBootImageRefused(Status load_status);

}  // namespace post
