#pragma once

#include "platform/base.h"

namespace board {

// Puts KeyCodeProtocol on the console-input handle, over its extended text input.
Status InstallKeyCodes();

}  // namespace board
