// Questions that their driver has refreshed by signalling an event group.
#pragma once

#include "engine/forms/records.h"

namespace engine {

// Creates an event for each of the handle's controls that has a REFRESH_ID.
void CreateRefreshEvents(efi::HiiHandle handle);

void CloseRefreshEvents(efi::HiiHandle handle);
void CloseAllRefreshEvents();

}  // namespace engine
