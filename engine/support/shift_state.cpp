#include "engine/support/shift_state.h"

#include <initializer_list>

#include "platform/key.h"

namespace engine {

bool CompareKeyShiftState(uint32_t state, uint32_t pattern) {
  uint32_t ignored = shift::kValid;
  for (const uint32_t pair : {shift::kShift, shift::kControl, shift::kAlt, shift::kLogo}) {
    if ((pattern & pair) != pair) continue;
    if ((state & pair) == 0) return false;
    ignored |= pair;
  }
  return (state & ~ignored) == (pattern & ~ignored);
}

}  // namespace engine
