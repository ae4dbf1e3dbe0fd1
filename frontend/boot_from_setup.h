// Starting something else from inside setup, and coming back from it.
#pragma once

#include <functional>

#include "platform/base.h"

namespace frontend {

// Runs `launch` with the pointer device stopped. When that returns, the graphics mode, the screen
// and the pointer device are as they were and the return window is shown. Answers what it did.
Status BootFromSetup(const std::function<Status()>& launch);

// The boot menu that the power-on flow asks for ahead of setup. Boots what the user chooses.
void RunBootSelectionEntry();

}  // namespace frontend
