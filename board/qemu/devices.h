#pragma once

#include "platform/base.h"

namespace board {

// Takes away the make-believe volume from which the firmware loaded this image.
void RemoveLaunchVolume();

// Connects every controller; the network card only when the network stack is enabled in setup,
// and then offers the older IPv4 configuration protocol on it.
void ConnectDevices();

}  // namespace board
