// Programs the board's fan controller with a profile of the fan model.
#pragma once

#include <optional>

#include "frontend/tools/fan_model.h"

struct FanRegisterAccessProtocol;

namespace frontend {

// Duty steps per degree in eighths, as the controller takes it: the low byte of the 5.3 value.
// None for a run of 0.
std::optional<uint8_t> EncodeFanSlope(int32_t rise, int32_t run);

// `fan` counts from 0. Other modes program nothing. Stops at the first register that cannot be read
// or written, before the latch that would make the controller take a curve written in part; a
// preset whose points share a temperature is InvalidParameter, and nothing is written for it.
Status ProgramFanProfile(FanRegisterAccessProtocol& access, size_t fan, const FanRecord& record,
                         FanMode mode, uint8_t fan_off);

}  // namespace frontend
