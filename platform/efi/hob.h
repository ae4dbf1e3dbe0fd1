// Hand-off blocks, as the Platform Initialization specification defines them.
#pragma once

#include <cstdint>

#include "platform/base.h"

namespace efi {

enum class HobType : uint16_t { HandOff = 0x0001, Capsule = 0x000B, EndOfList = 0xFFFF };

enum class BootMode : uint32_t { FullConfiguration = 0x00, FlashUpdate = 0x12, Recovery = 0x20 };

struct HobHeader {
  HobType type;
  uint16_t length;
  uint32_t reserved;
};
static_assert(sizeof(HobHeader) == 8);

// Followed by the bounds of the early memory.
struct HandOffHob {
  HobHeader header;
  uint32_t version;
  BootMode boot_mode;
};
static_assert(sizeof(HandOffHob) == 16);

struct CapsuleHob {
  HobHeader header;
  uint64_t base_address;
  uint64_t length;
};
static_assert(sizeof(CapsuleHob) == 24);

}  // namespace efi
