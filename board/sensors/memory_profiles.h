// The memory modules' overclocking profiles, reached by the setup driver through
// MemoryProfileProtocol. The applied profile is kept in a variable of the board's own.
#pragma once

#include "platform/base.h"

namespace board {

inline constexpr StringView kMemoryProfileVariable = u"MemoryProfile";

Status InstallMemoryProfiles();

}  // namespace board
