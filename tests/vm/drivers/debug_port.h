// Lines that a test image writes on the debug port itself: at any task priority, and without a
// status-code listener that would stamp them or the time that going through one takes.
#pragma once

#include <string_view>

#include "platform/hardware.h"

namespace debug_port {

inline constexpr uint16_t kPort = 0x402;

inline void Write(std::string_view text) {
  for (const char c : text) hardware::OutPort8(kPort, c);
}

inline void WriteNumber(uint64_t value) {
  char digits[20];
  size_t count = 0;
  do {
    digits[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value);
  while (count) hardware::OutPort8(kPort, digits[--count]);
}

// "bench: WHAT N", with the time-stamp counter read first.
inline void Stamp(std::string_view what) {
  const uint64_t now = hardware::ReadTsc();
  Write("bench: ");
  Write(what);
  Write(" ");
  WriteNumber(now);
  Write("\n");
}

}  // namespace debug_port
