// Lumo mode: the whole machine on one screen. The page itself is built here; its readings, boot
// priority, tuning mode and memory profile each have a file of their own beside it.
#pragma once

#include "frontend/elements/window.h"

namespace frontend {

Window& LumoWindow();

// A control of the page, once the page has controls.
template <class Control>
Control* LumoControl(StyleKey key) {
  ElementNode* node = LumoWindow().FindNodeByKey(key);
  return node ? node->control_as<Control>() : nullptr;
}
// Has the element show its value or text again.
void RefreshLumoNode(StyleKey key);

// Prepares the page's data, once in each run; the page is built when it is first shown.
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
