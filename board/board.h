// The reference board: what a mainboard's firmware is to the setup driver. This library needs
// only standard UEFI services and the board's firmware volume; board/qemu/ holds the rest.
#pragma once

#include "platform/base.h"

namespace board {

// Creates the variables and installs the protocols, glyphs and forms that the setup driver
// expects. The consoles and the firmware volume must be there; the driver starts afterwards.
Status InstallServices();

}  // namespace board
