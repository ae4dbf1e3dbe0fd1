// Images on the graphics screen during power-on.
#pragma once

#include <cstdint>

#include "platform/graphics/bitmap.h"
#include "platform/protocols/post_manager.h"
#include "post/screen/graphics_modes.h"

namespace post {

struct ImagePosition {
  Placement placement = Placement::LeftTop;
  int64_t x = 0;
  int64_t y = 0;
};

// What to do about a logo's size.
enum class LogoFit {
  KeepMode,    // One that is larger than the screen is not drawn.
  ChangeMode,  // The same, after trying the mode nearest to its size.
  Scale,       // To 40% of the screen.
};

struct DrawnLogo {
  Resolution size;    // Of the image file.
  gfx::IntRect area;  // What it covers on the screen; empty when it was not drawn.
};

gfx::IntRect ScreenBounds();
Resolution SizeOf(const gfx::Bitmap& image);

// Draws as much of the image as is on the screen and returns that area.
gfx::IntRect PlaceImage(const gfx::Bitmap& image, ImagePosition position);

// Draws a BMP or JPEG file. Unsupported for other data, and without a graphics output.
Result<DrawnLogo> DrawLogoImage(Bytes file, ImagePosition position, LogoFit fit);

// Fills `destination` from the whole of `source`.
void ScaleImageBilinear(const gfx::Bitmap& source, gfx::Bitmap& destination);

}  // namespace post
