#pragma once

#include "platform/base.h"

namespace board {

// QEMU has no memory controller behind the processor's system-management registers. The page that
// holds them is taken out of the page tables, and each access to it is carried out by the board's
// memory controller instead. Without the services for that the page stays as it was.
Status MapSmnWindow();

}  // namespace board
