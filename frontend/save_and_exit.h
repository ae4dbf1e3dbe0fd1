// What the answers to the setup's own questions carry out: saving, leaving, discarding, and the
// default sets. Each ends with the window to go on with, or ends the run.
#pragma once

#include <functional>

namespace frontend {

// Saves every value; true when all were taken. A save that a NO_SUBMIT_IF stops has told the user
// why; one that a driver refuses says so here. Either way the edits stay in the cache.
bool SaveAllValuesOrExplain();

// The Lumo page keeps its tuning mode and boot priority to itself until a save, or the list of
// changes before it, takes them into the cache.
void TakeScreenEdits();

void SaveAndExitSetup();
void SaveAndResetSetup();
// `also_store` runs once the values were taken, before the reset.
void SaveAndResetSetup(const std::function<void()>& also_store);
void SaveSetupValues();
void ExitSetupWithoutSaving();
void ResetWithoutSaving();
// Discards the changes, and setup goes on at the front page.
void ExitToFrontPage();

void LoadPreviousSetupValues();
void LoadOptimizedSetupDefaults();
void SaveSetupAsUserDefaults();
void RestoreSetupUserDefaults();

}  // namespace frontend
