#include "board/sensors/memory_controller.h"

#include <array>

#include "platform/protocols/platform_sensors.h"
#include "platform/variable.h"

namespace board {
namespace {

// The two channels' blocks; slots A1 and B1 hold a module each.
constexpr uint32_t kChannelABlock = 0x50000;
constexpr uint32_t kChannelBBlock = 0x150000;
constexpr uint32_t kBlockSize = 0x1000;
// Bits 0..6: the chip selects in use, one rank of one module.
constexpr uint32_t kDimmConfig = 0x200;
constexpr uint32_t kOneRank = 0x01;

// A timing as it sits in a register, and what the modules ask for without tuning.
struct TimingField {
  uint16_t offset;
  uint8_t shift;
  uint8_t module_value;
};

// In the order of the tuning store's timings (board/setup/variables.forms), whose 0 means Auto.
constexpr size_t kTimingByte = 32;
constexpr std::array<TimingField, 14> kTimings = {{
    {0x204, 0, 16},   // tCL
    {0x204, 16, 18},  // tRCDRD
    {0x204, 24, 18},  // tRCDWR
    {0x208, 16, 18},  // tRP
    {0x204, 8, 38},   // tRAS
    {0x208, 0, 56},   // tRC
    {0x20C, 0, 6},    // tRRDS
    {0x20C, 8, 8},    // tRRDL
    {0x210, 0, 34},   // tFAW
    {0x214, 8, 4},    // tWTRS
    {0x214, 16, 12},  // tWTRL
    {0x218, 0, 24},   // tWR
    {0x214, 0, 16},   // tCWL
    {0x20C, 24, 12},  // tRTP
}};
// Refresh cycles, in clocks: tRFC, tRFC2 and tRFC4 side by side.
constexpr uint32_t kRefreshOffset = 0x260;
constexpr uint32_t kRefreshCycles = 560 | (416 << 11) | (256u << 22);

struct Registers {
  std::array<uint8_t, kTimings.size()> timings{};
} controller;

uint32_t ReadBlock(uint32_t offset) {
  if (offset == kDimmConfig) return kOneRank;
  if (offset == kRefreshOffset) return kRefreshCycles;
  uint32_t value = 0;
  for (size_t i = 0; i < kTimings.size(); ++i) {
    if (kTimings[i].offset == offset) value |= uint32_t{controller.timings[i]} << kTimings[i].shift;
  }
  return value;
}

}  // namespace

void ProgramMemoryController() {
  const Result<ByteVector> tuning = GetVariable(kOcSettingsName, kOcSettingsGuid);
  for (size_t i = 0; i < kTimings.size(); ++i) {
    const size_t at = kTimingByte + i;
    const uint8_t chosen = tuning && at < tuning->size() ? (*tuning)[at] : 0;
    controller.timings[i] = chosen ? chosen : kTimings[i].module_value;
  }
}

uint32_t ReadSmnRegister(uint32_t address) {
  for (const uint32_t block : {kChannelABlock, kChannelBBlock}) {
    if (address >= block && address < block + kBlockSize) return ReadBlock(address - block);
  }
  return 0;
}

}  // namespace board
