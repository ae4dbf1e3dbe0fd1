// What the power-on flow needs from the layers above it. Setup itself is opened through the
// engine's upcall RunGraphicalSetup.
#pragma once

#include <cstdint>

namespace post::upcall {

// Selects the first graphics mode that is 1024 pixels wide.
void SetGraphicsMode1024x768();

// Runs the exit-page action with this key, if there is one.
void RunItemAction(uint16_t key);

}  // namespace post::upcall
