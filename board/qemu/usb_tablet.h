#pragma once

#include "platform/base.h"

namespace board {

// Feeds the reports of QEMU's USB tablet to the pointer device.
Status AttachUsbTablet();

}  // namespace board
