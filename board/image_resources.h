// ImageResourceProtocol over the firmware volume: an image set is the raw file named by its GUID.
#pragma once

#include "platform/base.h"

namespace board {

// The encoded image with that id in an image set (see tools/art.py).
Result<Bytes> FindImage(Bytes image_set, uint16_t id);

Status InstallImageResources();

}  // namespace board
