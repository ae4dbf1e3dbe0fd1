// The dialog that sets, changes or clears the password of a password question.
#pragma once

#include "engine/forms/records.h"

namespace frontend {

// The dialog stays after the call, so it keeps its own copy of the question.
void OpenPasswordDialog(const engine::ControlRecord& question);

// The answers of the message boxes that the dialog asks: clearing the password it was opened for,
// and going back to the dialog with empty fields.
void ClearPasswordOfDialog();
void ReopenPasswordDialog();

}  // namespace frontend
