// The virtual machine's firmware keeps some global variables to itself: it locks three, and sets
// two back at every start. Until the operating system takes over, the board stands in front of the
// variable services and makes these five behave as they do on a mainboard.
#pragma once

#include "platform/base.h"

namespace board {

Status InstallVariableOverlay();

}  // namespace board
