#pragma once

#include "platform/base.h"

namespace board {

// Runs the display at 1024x768 with a text console of 100x31 cells, so that neither a text mode
// nor setup changes the resolution.
Status SetUpDisplay();

}  // namespace board
