// Lumo Flash: installs a new BIOS image.
#pragma once

#include "frontend/elements/window.h"
#include "platform/base.h"

namespace frontend {

void EnterFlashTool();

// In the flash-update boot mode: writes the image that came in a capsule, without questions.
void RunCapsuleUpdate();

// The questions and the write that follow once an image is in memory: the image's flash driver is
// started and judges it, the user confirms, and a successful write resets the system. `heading`
// leads the confirmation's text, as it does for a download.
void InstallBiosImage(Bytes image, StringView heading = {});

// The internet button's text follows the connection.
void SetInternetOnline(bool online);

}  // namespace frontend
