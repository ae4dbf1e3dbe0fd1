// The seam to the hardware. The firmware image runs the instructions; on Linux the fake firmware
// defines these functions.
#pragma once

#include <cstdint>

namespace hardware {

uint8_t InPort8(uint16_t port);
void OutPort8(uint16_t port, uint8_t value);

uint8_t ReadMmio8(uint64_t address);
uint32_t ReadMmio32(uint64_t address);
void WriteMmio8(uint64_t address, uint8_t value);
void WriteMmio32(uint64_t address, uint32_t value);

uint64_t ReadMsr(uint32_t index);
void WriteMsr(uint32_t index, uint64_t value);

struct CpuidResult {
  uint32_t eax, ebx, ecx, edx;
};
CpuidResult Cpuid(uint32_t leaf);
// The leaf whose eax holds the processor's extended family, model and stepping, and whose ebx
// holds its package type.
inline constexpr uint32_t kCpuidExtendedSignature = 0x80000001;

uint64_t ReadTsc();

// The processor's memory-mapped PCI configuration space: bus 0, device 0, function 0 first.
inline constexpr uint64_t kPciConfigBase = 0xF8000000;
// The index and data registers of its system-management network, in the configuration space of
// the root complex (bus 0, device 0, function 0).
inline constexpr uint16_t kSmnIndexRegister = 0xB8;
inline constexpr uint16_t kSmnDataRegister = 0xBC;

// Stops the processor for good.
[[noreturn]] void Halt();

}  // namespace hardware
