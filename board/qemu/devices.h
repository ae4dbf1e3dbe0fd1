#pragma once

#include "platform/base.h"

namespace board {

// Connects every controller; the network card only when the network stack is enabled in setup.
void ConnectDevices();

}  // namespace board
