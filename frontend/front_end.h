// The graphical setup from its start to its end.
#pragma once

#include "platform/base.h"

namespace frontend {

// Runs setup until the user leaves it, and then resets the system if that is due. NotFound
// without a graphics output or a pointer device.
Status RunGraphicalSetup();

// Ends the run after the event at hand.
void QuitFrontEnd();

}  // namespace frontend
