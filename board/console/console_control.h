// ConsoleControlProtocol. The standard text console draws straight into the frame buffer, so the
// board steps in front of its functions to keep text off the screen and keys from their readers.
#pragma once

#include "platform/base.h"

namespace board {

Status InstallConsoleControl();

}  // namespace board
