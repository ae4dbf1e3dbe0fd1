// Lets board code and other drivers reach the cached variables and the setup's dialogs.
#pragma once

#include "platform/base.h"

namespace engine {

// Hook function, at every start of setup: installs the service the first time, and tells its
// users each time that setup is ready.
void InstallEngineServiceProtocol();

// The cache's own bytes of a variable: what is written there is saved with the other values.
Result<MutableBytes> FindCachedVariable(StringView name, const Guid& guid);

}  // namespace engine
