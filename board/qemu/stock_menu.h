#pragma once

#include "platform/base.h"

namespace board {

// At every start the virtual machine's firmware adds a hidden boot option for its own menu, and
// hot keys for it. A mainboard has neither, and the walk over the boot options would start it.
void RemoveStockMenuOption();

}  // namespace board
