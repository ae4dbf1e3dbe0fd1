// The board's pointer device while the front end runs.
#pragma once

#include "platform/protocols/pointer_device.h"

namespace frontend {

// Null while the front end is not running.
PointerDeviceProtocol* PointerDevice();

// While the user works the pointer, slow refreshes wait.
bool IsPointerBusy();

}  // namespace frontend
