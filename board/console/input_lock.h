#pragma once

#include "platform/base.h"

namespace board {

// Withholds every key of the console input until `password` has been typed.
Status LockInput(StringView password);
bool IsInputLocked();

}  // namespace board
