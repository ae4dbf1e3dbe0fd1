#pragma once

#include "platform/base.h"

namespace board {

// Writes the texts that drivers report to QEMU's debug console.
Status RouteStatusCodesToDebugPort();

}  // namespace board
