// Short device paths that name a USB device by its class or its serial number.
#pragma once

#include "platform/device_path.h"

namespace post {

// The first file system on a matching device from which the removable-media loader loads. Null
// when there is none, and for any other kind of path.
efi::Handle FindFileSystemOfDevice(const DevicePath& path);

}  // namespace post
