// The list of changed settings: before they are saved, and as they were last saved.
#pragma once

namespace frontend {

void OpenSaveAndResetDialog();
void OpenLastModified();

}  // namespace frontend
