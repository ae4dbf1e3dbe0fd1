// Programs the board's fan controller with a profile of the fan model.
#pragma once

#include <optional>

#include "frontend/tools/fan_model.h"

struct FanRegisterAccessProtocol;

namespace frontend {

// Duty steps per degree in eighths, as the controller takes it: the low byte of the 5.3 value.
// None for a run of 0.
std::optional<uint8_t> EncodeFanSlope(int32_t rise, int32_t run);

// `fan` counts from 0. Other modes program nothing.
void ProgramFanProfile(FanRegisterAccessProtocol& access, size_t fan, const FanRecord& record,
                       FanMode mode, uint8_t fan_off);

}  // namespace frontend
