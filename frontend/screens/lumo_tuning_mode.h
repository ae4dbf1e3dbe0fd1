// The Lumo page's system tuning mode: the one the settings hold, the one the user steps to with the
// arrows, and its picture.
#pragma once

#include "frontend/elements/element_template.h"

namespace frontend {

ElementTemplate TuningPanel();

// When the page is built: the mode from the settings, with none chosen or shown yet.
void StartTuningMode();
// Takes the mode from the settings again, unless the user has chosen one.
void LoadTuningMode();
void ShowTuningMode();
// Forgets the mode that the user chose.
void ForgetTuningChoice();
// Shows the mode that the settings hold when it has changed behind the page, unless the user has
// chosen one.
void FollowStoredTuningMode();

}  // namespace frontend
