// Decides who owns the screen. In graphics mode, text output stays off the screen.
#pragma once

#include <cstdint>

#include "platform/base.h"

enum class ScreenMode : uint32_t { Text, Graphics };

struct ConsoleControlProtocol {
  static constexpr Guid kGuid{"F42F7782-012E-4C12-9956-49F94304F721"};

  // `has_graphics` and `input_locked` may be null.
  Status (*GetMode)(ConsoleControlProtocol* self, ScreenMode* mode, bool* has_graphics,
                    bool* input_locked);
  Status (*SetMode)(ConsoleControlProtocol* self, ScreenMode mode);
  // Withholds every key from the console input until `password` has been typed. Given again
  // while the lock holds, the same password lifts it, as typing it would.
  Status (*LockStdIn)(ConsoleControlProtocol* self, const char16_t* password);
};
