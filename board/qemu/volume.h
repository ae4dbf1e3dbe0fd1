// The board's firmware volume, which travels inside this image.
#pragma once

#include "platform/base.h"

namespace board {

// Makes its files readable.
Status PublishVolume();
// Starts its drivers.
Status DispatchVolume();

}  // namespace board
