// The release of the engine's run-time state.
#pragma once

#include "platform/base.h"

namespace engine {

// Tells the drivers that their forms close, frees the variable cache and the run-time tables and
// resets the console. The next start of setup builds them again. Answers the status it was given.
Status SetupEngineTeardown(Status status);

}  // namespace engine
