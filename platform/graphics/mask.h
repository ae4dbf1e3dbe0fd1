#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/graphics/geometry.h"
#include "platform/graphics/paint.h"

namespace gfx {

// How much of each pixel of a rectangle a shape covers, from 0 to 255.
class Mask {
 public:
  Mask() = default;
  // Covers nothing at first.
  explicit Mask(const IntRect& bounds);

  const IntRect& bounds() const { return bounds_; }

  // The coverage at (x, y), followed by the rest of its row.
  uint8_t* At(int x, int y) { return coverage_.data() + IndexOf(x, y); }
  const uint8_t* At(int x, int y) const { return coverage_.data() + IndexOf(x, y); }

  // The result is larger by the blur's radius on every side.
  Mask Blurred(const Blur& blur) const;

 private:
  void ApplyBlurStyle(const Mask& shape, BlurStyle style);
  size_t IndexOf(int x, int y) const {
    return static_cast<size_t>(y - bounds_.top) * bounds_.width() + (x - bounds_.left);
  }

  IntRect bounds_;
  std::vector<uint8_t> coverage_;
};

// The pixels that drawing may touch.
struct Clip {
  IntRect bounds;
  // Set when they are not a rectangle; it then spans at least `bounds`.
  const Mask* mask = nullptr;
};

}  // namespace gfx
