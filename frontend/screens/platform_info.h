// Live facts about the machine, as ready-made texts.
#pragma once

#include <optional>
#include <span>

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

// The numbers of the readings that the screens ask for.
enum class Reading : uint8_t {
  ProcessorMhz = 0,
  SecondClock = 1,  // tenths of MHz
  Ratio = 2,        // thousandths
  CoreVoltage = 3,  // millivolts, like the other voltages
  ProcessorTemperature = 4,
  BoardTemperature = 5,
  MemoryMhz = 7,
  MemoryVoltage = 8,
  MemoryMb = 10,
  Rail12V = 11,
  Rail5V = 12,
  Rail3V3 = 13,
  CpuFan = 14,  // revolutions per minute
  ChassisFan1 = 15,
  ChassisFan2 = 16,
};

inline constexpr size_t kFanCount = 3;
inline constexpr size_t kDimmCount = 4;
inline constexpr size_t kStorageRowCount = 7;
inline constexpr uint8_t kTuningModeCount = 4;

// The colour switches of a label's text.
inline constexpr StringView kGreyText = u"\x1b[;37;m";
inline constexpr StringView kRedText = u"\x1b[;42;m";
inline constexpr StringView kWhiteText = u"\x1b[;45;m";

// At setup start: the fan model, the storage rows, the readings that need a first read.
void InitPlatformInfo();

// 0 when there is no such reading or its service is missing.
uint64_t GetHardwareMonitorReading(Reading reading);

// None when there is no reading. `raw` gets the speed of a fan.
std::optional<String> GetSystemSummaryText(SummaryKind kind, uint64_t* raw = nullptr);

// The ratio in thousandths as the screens show it: 36x, 36.25x, 36.05x.
String FormatRatio(uint32_t thousandths);

// Slots 0..3.
String GetDimmText(size_t slot);
// Rows 0..5 are the SATA ports 1..6, row 6 the M.2 socket. Built at each setup start.
std::span<const String> StorageRows();

uint8_t GetTuningMode();
// A change needs a reset, which leaving setup then performs.
void SetTuningMode(uint8_t mode);
void WriteTuningModeToOcSettings(uint8_t mode);
void LoadOcSettingsState();
void SyncTuningModeWithOcSettings();

struct HardwareMonitorInfo {
  uint8_t processor_kind = 0;  // ProcessorKind
  bool second_flag = false;
};
HardwareMonitorInfo QueryHardwareMonitor();
bool IsFamily17hModel8Cpu();

}  // namespace frontend
