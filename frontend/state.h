// What the front end remembers outside its windows. The flags that it shares with the layers below
// are in engine::State() and toolkit::SharedState().
#pragma once

#include <string>

#include "engine/variables/variable_cache.h"
#include "platform/protocols/setup_variable.h"

namespace frontend {

struct FrontEndState {
  bool engine_started = false;           // This run has parsed the forms and built the cache.
  bool hide_title_image = false;         // The screens leave out the brand mark.
  bool periodic_refresh_enabled = true;  // Off while a date or time picker is open.

  // The language that leaving without saving returns to. It outlives a run.
  std::string start_language;
};

FrontEndState& State();

// The platform's "Setup" variable with the user's edits; all zeros when it is not cached.
SetupVariable CachedSetup();

// The values when setup was first entered, at the indices of the variable cache.
engine::VariableArray& SetupStartValues();

// Takes the start value of each variable that has none yet. A later run may list the variables in
// another order, and drivers add some while setup runs.
void CaptureSetupStartValues();

// Follows a language that was just written to the language variable, by its position in the
// language list. True when it is another one; every window then has its texts marked.
bool AdoptLanguage(uint16_t index);

}  // namespace frontend
