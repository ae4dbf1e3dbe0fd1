// The memory modules' overclocking profiles, reached by the setup driver through
// MemoryProfileProtocol. The applied profile is a setting of the tuning store, saved or dropped
// with the others.
#pragma once

#include "platform/base.h"

namespace board {

// Of "VARSTORE_OCMR_SETTINGS_NAME" (memory_profile in board/setup/variables.forms): 0 for none,
// else the number of the profile.
inline constexpr size_t kMemoryProfileByte = 28;

Status InstallMemoryProfiles();

}  // namespace board
