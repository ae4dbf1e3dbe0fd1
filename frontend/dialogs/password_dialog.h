// The dialog that sets, changes or clears the password of a password question.
#pragma once

#include "engine/forms/records.h"

namespace frontend {

// The dialog stays after the call, so it keeps its own copy of the question.
void OpenPasswordDialog(const engine::ControlRecord& question);

}  // namespace frontend
