// Lumo mode: the whole machine on one screen.
#pragma once

#include "frontend/elements/window.h"

namespace frontend {

Window& LumoWindow();

// Builds the page, once in each run.
void EnterLumoMode();
// Shows it, brought up to date, and makes it the return window.
void RefreshLumoMode();
// Leaves it for ShowAdvancedFrame.
void SwitchToAdvancedMode();

// Copies the boot order that the user dragged into the variable cache, once.
void SaveBootPriority();
// Copies the system tuning mode that the user chose into the variable cache.
void StoreTuningMode();
// After all values were replaced, as by the defaults: the page's own edits are dropped too.
void ForgetLumoEdits();

// Draws the first fan's curve again, after the fan model changed.
void RefreshFanMiniGraph();

// The boot menu, from the Lumo page alone.
void OnF8Key();

}  // namespace frontend
