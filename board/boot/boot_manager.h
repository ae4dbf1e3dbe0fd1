#pragma once

#include "platform/base.h"

namespace board {

// Signs on and hands the rest of power-on to the setup driver. Returns only when there is none.
Status RunBootManager();

}  // namespace board
