// What the links that stand for special items do: boot, leave setup, or prepare a sub-page.
#pragma once

#include "engine/forms/records.h"

namespace frontend {

// True when the item has been dealt with; false when the link is still to be followed.
bool RunSpecialItemAction(engine::ControlRecord& control);

}  // namespace frontend
