// Saves the screen to a USB drive.
#pragma once

namespace frontend {

void CaptureScreen();

}  // namespace frontend
