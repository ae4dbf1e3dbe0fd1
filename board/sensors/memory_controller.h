// The memory controller of the board's processor: one block of registers for each channel, reached
// through the processor's system-management network, which the setup driver reads for the live
// values beside the memory timings. Its timings are those programmed at power-on: the tuning
// store's where the user chose one, else the modules' own.
#pragma once

#include <cstdint>

#include "platform/base.h"

namespace board {

// The network's index and data registers, in the configuration space of the root complex (bus 0,
// device 0, function 0) under the processor's memory-mapped configuration base.
inline constexpr uint64_t kPciConfigBase = 0xF8000000;
inline constexpr uint64_t kSmnIndexAddress = kPciConfigBase + 0xB8;
inline constexpr uint64_t kSmnDataAddress = kPciConfigBase + 0xBC;

// Reads the timings that the platform would program from the tuning store.
void ProgramMemoryController();

// What the data register holds while the index register holds `address`: 0 where nothing is.
uint32_t ReadSmnRegister(uint32_t address);

}  // namespace board
