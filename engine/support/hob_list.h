// The hand-off blocks that the earlier phases of the firmware left.
#pragma once

#include <cstdint>

#include "platform/base.h"
#include "platform/efi/hob.h"

namespace engine {

// The first block, which is the hand-off information table; null without a list.
const efi::HobHeader* GetHobList();

// The next block of that type behind `hob`; null at the end of the list.
const efi::HobHeader* GetNextHobOfType(const efi::HobHeader* hob, efi::HobType type);
const efi::CapsuleHob* GetNextCapsuleHob(const efi::HobHeader* hob);

// FullConfiguration without a list.
efi::BootMode GetBootMode();

}  // namespace engine
