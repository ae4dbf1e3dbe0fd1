// What the answers to the setup's own questions carry out: saving, leaving, discarding, and the
// default sets. Each ends with the window to go on with, or ends the run.
#pragma once

namespace frontend {

// Saves every value; true when all were taken. A save that a NO_SUBMIT_IF stops has told the user
// why; one that a driver refuses says so here. Either way the edits stay in the cache.
bool SaveAllValuesOrExplain();

void SaveAndExitSetup();
void SaveAndResetSetup();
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
