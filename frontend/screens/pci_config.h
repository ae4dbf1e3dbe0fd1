// The PCI configuration space of the processor's own buses, through its memory-mapped window.
#pragma once

#include "platform/hardware.h"

namespace frontend {

struct PciFunction {
  uint8_t bus = 0;
  uint8_t device = 0;
  uint8_t function = 0;

  bool operator==(const PciFunction&) const = default;
};

// Offsets of the standard header.
inline constexpr uint16_t kPciIdOffset = 0x00;
inline constexpr uint16_t kPciSubclassOffset = 0x0A;
inline constexpr uint16_t kPciSecondaryBusOffset = 0x19;

// Each bus takes 1 MB of the window, each device 32 KB and each function 4 KB: bus 1, device 0,
// function 2 at offset 0x0A lies 0x10200A past the base. Nothing is range-checked, so a device
// above 31, a function above 7 or an offset above 0xFFF would carry into the next field.
inline uint64_t PciConfigAddress(PciFunction at, uint16_t offset) {
  return hardware::kPciConfigBase + (uint64_t{at.bus} << 20) + (uint64_t{at.device} << 15) +
         (uint64_t{at.function} << 12) + offset;
}

inline uint32_t ReadPciConfig32(PciFunction at, uint16_t offset) {
  return hardware::ReadMmio32(PciConfigAddress(at, offset));
}
inline uint8_t ReadPciConfig8(PciFunction at, uint16_t offset) {
  return hardware::ReadMmio8(PciConfigAddress(at, offset));
}
inline void WritePciConfig32(PciFunction at, uint16_t offset, uint32_t value) {
  hardware::WriteMmio32(PciConfigAddress(at, offset), value);
}

}  // namespace frontend
