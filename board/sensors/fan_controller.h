// The hardware monitor's fan controller: banked 8-bit registers from which each fan's duty follows
// the temperature. Reached by the setup driver through FanRegisterAccessProtocol.
#pragma once

#include <span>

#include "platform/base.h"

namespace board {

inline constexpr size_t kFanCount = 3;
inline constexpr uint8_t kFullDuty = 0xFF;

struct FanRegisterWrite {
  uint8_t bank;
  uint8_t reg;
  uint8_t value;

  bool operator==(const FanRegisterWrite&) const = default;
};

Status InstallFanController();

// Every write since the board started, or since the log was last cleared.
std::span<const FanRegisterWrite> FanRegisterWrites();
void ClearFanRegisterWrites();

// 0..kFullDuty at this temperature, by what the controller is programmed with. `fan` counts from 0.
uint8_t FanDuty(size_t fan, int32_t degrees);

}  // namespace board
