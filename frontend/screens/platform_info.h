// Live facts about the machine, as ready-made texts.
#pragma once

#include <optional>

#include "platform/base.h"

namespace frontend {

enum class SummaryKind : uint8_t {
  BoardAndBios,
  ProcessorName,
  ProcessorClock,
  SecondClock,
  Ratio,
  CoreVoltage,
  ProcessorTemperature,
  BoardTemperature,
  Memory,
  MemoryClock,
  MemoryVoltage,
  MemorySize = 12,
  Rail3V3,
  Rail5V,
  Rail12V,
  CpuFan,
  ChassisFan1,
  ChassisFan2,
};

void InitPlatformInfo();

// None when there is no reading. `raw` gets the speed of a fan.
std::optional<String> GetSystemSummaryText(SummaryKind kind, uint64_t* raw = nullptr);

}  // namespace frontend
