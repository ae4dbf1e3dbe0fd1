// The Tool tab's O.C. profile item: it opens the setup driver's profile page with the board's
// own export and import of the settings.
#pragma once

#include "platform/base.h"
#include "platform/protocols/engine_service.h"

namespace board {

void HandleOcProfileItem();

// The profile of the settings being edited, and its way back. Exposed for tests.
int32_t ExchangeOcProfile(OcProfileMode mode, uint64_t* size, uint8_t** data);

}  // namespace board
