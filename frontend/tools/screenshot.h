// Saves the screen to a USB drive.
#pragma once

namespace frontend {

// F12: asks for the drive, then writes the screen as it was at the key.
void CaptureScreen();

}  // namespace frontend
