// The graphics output of the post screen and the choice of its mode.
#pragma once

#include <cstdint>

#include "platform/efi/graphics.h"

namespace post {

struct Resolution {
  uint32_t width = 0;
  uint32_t height = 0;

  bool operator==(const Resolution&) const = default;
};

// Null while no display is known.
efi::GraphicsOutputProtocol*& EngineGraphicsOutput();

// Looks the graphics output up again and returns it.
efi::GraphicsOutputProtocol* LocateGraphicsOutput();

// Of the current mode; zero without a graphics output.
Resolution GetScreenResolution();

// Sets the mode whose size differs least from `wanted`, the later one on a tie.
void SetNearestGraphicsMode(Resolution wanted);

// Sets the display's native mode when the user asked for it, else 1024 x 768.
void SelectModeFromEdid();

void ClearGraphicsScreen();

// The logo's resolution is remembered so that a boot image starts in the same mode.
void RecordScreenResolution();
void RestoreRecordedGraphicsMode();

}  // namespace post
