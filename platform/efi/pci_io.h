// Access to one PCI function.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/base.h"

namespace efi {

enum class PciWidth : uint32_t { Uint8, Uint16, Uint32, Uint64 };

struct PciIoProtocol {
  static constexpr Guid kGuid{"4CF5B200-68B8-4CA5-9EEC-B23E3F50029A"};

  void* polling_memory_and_ports[6];
  Status (*ReadConfiguration)(PciIoProtocol*, PciWidth, uint32_t offset, size_t count,
                              void* buffer);
};

}  // namespace efi
