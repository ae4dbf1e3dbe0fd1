// The memory controller of the board's processor: one block of registers for each channel, reached
// through the processor's system-management network, which the setup driver reads for the live
// values beside the memory timings. Its timings are those programmed at power-on: the tuning
// store's where the user chose one, else the modules' own.
#pragma once

#include <cstdint>

#include "platform/base.h"
#include "platform/hardware.h"

namespace board {

// Where the network's index and data registers are mapped.
inline constexpr uint64_t kSmnIndexAddress = hardware::kPciConfigBase + hardware::kSmnIndexRegister;
inline constexpr uint64_t kSmnDataAddress = hardware::kPciConfigBase + hardware::kSmnDataRegister;

// Reads the timings that the platform would program from the tuning store.
void ProgramMemoryController();

// What the data register holds while the index register holds `address`: 0 where nothing is.
uint32_t ReadSmnRegister(uint32_t address);

}  // namespace board
