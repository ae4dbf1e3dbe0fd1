#pragma once

#include "platform/base.h"

namespace board {

// Starts the images that QEMU was given as opt/board/driver0, driver1 and so on (scripts/run
// --driver). Tells whether there were any.
bool StartExtraDrivers();

}  // namespace board
