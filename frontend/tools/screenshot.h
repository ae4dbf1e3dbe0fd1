// Saves the screen to a USB drive.
#pragma once

#include <span>

#include "platform/efi/storage.h"

namespace frontend {

// F12: asks for the drive, then writes the screen as it was at the key.
void CaptureScreen();

// A 32-bit picture of `pixels` (blue, green, red, alpha; rows from the top) from the start of the
// file. Unsupported unless every byte was written.
Status WriteScreenshotBmp(efi::FileProtocol& file, std::span<const uint32_t> pixels, int width);

}  // namespace frontend
