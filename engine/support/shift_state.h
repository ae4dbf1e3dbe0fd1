// Matching a key's modifiers against a pattern.
#pragma once

#include <cstdint>

namespace engine {

// A pattern that names both keys of a pair (shift, control, alt, logo) accepts either of them;
// everything else must be equal. The "state valid" bit is ignored.
bool CompareKeyShiftState(uint32_t state, uint32_t pattern);

}  // namespace engine
