// The board's BIOS flash, simulated in memory. It starts out erased.
#pragma once

#include "platform/base.h"

namespace board {

// A variable under kBoardGuid holding a 32-bit block number: writes from that block on fail.
inline constexpr StringView kFlashFaultVariable = u"FlashFailFromBlock";

Status InstallFlashDevice();

// What the part holds.
Bytes FlashContents();

}  // namespace board
