#pragma once

#include <optional>

#include "platform/graphics/bitmap.h"

namespace post {

// The pixels of an area of the graphics screen; none when they cannot be had.
std::optional<gfx::Bitmap> ReadScreenArea(const gfx::IntRect& area);

// A copy of the whole graphics screen.
class ScreenPicture {
 public:
  static std::optional<ScreenPicture> Take();

  // Returns to the picture's graphics mode first, if that has changed.
  void Show() const;

 private:
  explicit ScreenPicture(gfx::Bitmap pixels) : pixels_(std::move(pixels)) {}

  gfx::Bitmap pixels_;
};

}  // namespace post
