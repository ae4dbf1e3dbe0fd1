// What the power-on flow needs from the layers above it.
#pragma once

#include <cstdint>

#include "platform/base.h"

namespace post::upcall {

// Runs the graphical setup until the user leaves it. Does not return when that ends in a reset.
Status RunGraphicalSetup();

// Selects the first graphics mode that is 1024 pixels wide.
void SetGraphicsMode1024x768();

// Runs the exit-page action with this key, if there is one.
void RunItemAction(uint16_t key);

}  // namespace post::upcall
