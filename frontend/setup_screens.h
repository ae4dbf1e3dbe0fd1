// Opening the setup screens over the engine, and leaving them.
#pragma once

#include "platform/base.h"
#include "platform/efi/hii.h"

namespace frontend {

// Shows the first page, or Lumo mode if the platform's settings ask for that. The first call of a
// run prepares the engine and builds the screens; when that fails, there is nothing to show.
Status EnterSetupScreens();

// Tells, in one box, the limits that the engine reached while setup had the screen.
void TellEngineNotices();

// For leaving without saving, which also takes back a change of language.
void CleanUpOnExit();

// Performs what a driver's callback asked of the browser.
void HandleDriverActionRequest(efi::BrowserActionRequest request);

}  // namespace frontend
