// The Lumo page's memory profile: the board's profiles to choose from, applied at once, and the
// name of the one applied.
#pragma once

#include "frontend/elements/element_template.h"

namespace frontend {

// The label, the choice and the applied profile's name.
ScreenTemplate MemoryProfileElements();

}  // namespace frontend
