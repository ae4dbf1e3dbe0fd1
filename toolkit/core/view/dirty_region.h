// The parts of the screen that must be composited again.
#pragma once

#include <array>
#include <cstddef>
#include <span>

#include "platform/graphics/geometry.h"

namespace toolkit {

// Rectangles of which no two overlap, so that nothing translucent is blended twice.
class DirtyRegion {
 public:
  static constexpr size_t kMaxRects = 40;

  // Merges the part of `area` that lies on the screen with the rectangles it overlaps. One
  // rectangle too many turns the region into the whole screen.
  void Add(gfx::IntRect area, const gfx::IntRect& screen);
  void Clear() { count_ = 0; }

  bool empty() const { return count_ == 0; }
  std::span<const gfx::IntRect> rects() const { return {rects_.data(), count_}; }

 private:
  std::array<gfx::IntRect, kMaxRects> rects_;
  size_t count_ = 0;
};

}  // namespace toolkit
