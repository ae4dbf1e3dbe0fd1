// The board's simulated sensors, memory and processor facts, behind the closed services that the
// setup driver reads, and the readings of its monitor form.
#pragma once

#include "platform/base.h"

namespace board {

// Installs the services and the fan controller, and sets the forms' texts of the machine.
Status InstallSensors();

// In tenths of a degree. The readings wander a little about their centres; this one then stays
// where it is put, and the fans follow it.
void HoldProcessorTemperature(int32_t tenths);

}  // namespace board
