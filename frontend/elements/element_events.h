// The one function to which every control of the front end reports.
#pragma once

#include "toolkit/controls/action.h"

namespace frontend {

// `id` is the control's ElementNode, whose data gets the event. Esc goes on to the enclosing
// elements, and a key that nothing wants to the hot keys.
void OnElementEvent(toolkit::ActionId id, const toolkit::ActionEvent& event);

}  // namespace frontend
