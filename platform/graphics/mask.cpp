/*
 * Blurs coverage masks. Blurred copies the shape into a larger mask, filters its rows and columns
 * in place with BoxFilter, and finally lets ApplyBlurStyle weigh the soft result against the
 * untouched original.
 */
#include "platform/graphics/mask.h"

#include <algorithm>

namespace gfx {
namespace {

// Replaces each of `count` values, `stride` apart, by the mean of those within `radius` of it.
void BoxFilter(uint8_t* values, int count, int stride, int radius, std::vector<uint8_t>& padded) {
  constexpr int kShift = 23;
  const int taps = 2 * radius + 1;
  // Multiplying by a fixed-point reciprocal replaces a division per value. The sum is at most 255
  // * taps, so the product stays below 2^31 and the rounding term cannot overflow 32 bits.
  const uint32_t reciprocal = (1u << kShift) / taps;

  // There are `radius` zeros before the values and one more than that after them, because the last
  // slide of the window reads padded[count - 1 + taps].
  padded.assign(count + taps, 0);
  for (int i = 0; i < count; ++i) padded[i + radius] = values[i * stride];

  uint32_t sum = 0;
  for (int i = 0; i < taps; ++i) sum += padded[i];
  for (int i = 0; i < count; ++i) {
    values[i * stride] = static_cast<uint8_t>((sum * reciprocal + (1u << (kShift - 1))) >> kShift);
    sum += padded[i + taps] - padded[i];
  }
}

uint8_t Styled(uint8_t soft, uint8_t sharp, BlurStyle style) {
  switch (style) {
    // The soft part is scaled by what `sharp` leaves free, so the sum cannot pass 255.
    case BlurStyle::Solid: return sharp + MultiplyAlpha(soft, kOpaque - sharp);
    case BlurStyle::Outer: return MultiplyAlpha(soft, kOpaque - sharp);
    case BlurStyle::Inner: return MultiplyAlpha(soft, sharp);
    default: return soft;
  }
}

}  // namespace

Mask::Mask(const IntRect& bounds) {
  if (bounds.empty()) return;
  bounds_ = bounds;
  coverage_.resize(static_cast<size_t>(bounds.width()) * bounds.height());
}

Mask Mask::Blurred(const Blur& blur) const {
  if (blur.radius <= 0 || bounds_.empty()) return *this;

  Mask soft{bounds_.Inset(-blur.radius, -blur.radius)};
  for (int y = bounds_.top; y < bounds_.bottom; ++y) {
    std::copy_n(At(bounds_.left, y), bounds_.width(), soft.At(bounds_.left, y));
  }

  // Two boxes make a tent, which is close enough to a bell at these sizes.
  const int width = soft.bounds_.width();
  const int height = soft.bounds_.height();
  uint8_t* const values = soft.coverage_.data();
  std::vector<uint8_t> scratch;
  // The two radii add up to the blur's radius, which is the margin added above: 5 splits into 2
  // and 3, while 1 splits into 0 and 1 and takes a single box.
  for (const int radius : {blur.radius / 2, blur.radius - blur.radius / 2}) {
    if (radius == 0) continue;
    for (int y = 0; y < height; ++y) BoxFilter(values + y * width, width, 1, radius, scratch);
    for (int x = 0; x < width; ++x) BoxFilter(values + x, height, width, radius, scratch);
  }

  if (blur.style != BlurStyle::Normal) soft.ApplyBlurStyle(*this, blur.style);
  return soft;
}

void Mask::ApplyBlurStyle(const Mask& shape, BlurStyle style) {
  uint8_t* value = coverage_.data();
  for (int y = bounds_.top; y < bounds_.bottom; ++y) {
    for (int x = bounds_.left; x < bounds_.right; ++x, ++value) {
      *value = Styled(*value, shape.bounds_.Contains(x, y) ? *shape.At(x, y) : 0, style);
    }
  }
}

}  // namespace gfx
