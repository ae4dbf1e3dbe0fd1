#pragma once

#include "engine/forms/records.h"

namespace post {

// Does what a special control of the text-mode page browser stands for. True when that was a boot
// or an exit item. A driver-health item may give the control a destination page to go to.
bool RunSpecialControlAction(engine::ControlRecord& control);

}  // namespace post
