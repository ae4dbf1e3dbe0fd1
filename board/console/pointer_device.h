// PointerDeviceProtocol over a stream of hardware reports. Every press, release and wheel step is
// queued, so a consumer that is busy drawing misses none; only movements are merged.
#pragma once

#include "platform/base.h"

namespace board {

// What an absolute pointing device says at one moment.
struct PointerReport {
  static constexpr int32_t kRange = 0x8000;  // of x and y

  int32_t x = kRange / 2;
  int32_t y = kRange / 2;
  bool left = false;
  bool right = false;
  int8_t wheel = 0;  // steps away from the user
};

Status InstallPointerDevice();

// For the device's driver; may be called up to TPL_NOTIFY.
void ReportPointer(const PointerReport& report);

}  // namespace board
