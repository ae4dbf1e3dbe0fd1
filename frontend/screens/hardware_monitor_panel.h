// The column of live readings at the right of the advanced frame.
#pragma once

#include "frontend/elements/element_template.h"

namespace frontend {

ElementTemplate HardwareMonitorPanel();

// Takes one reading; once all have been taken, the panel shows them.
void CycleMonitorLine();

}  // namespace frontend
