// The innermost loops: blending runs of premultiplied pixels.
//
// They use general registers only. One 64-bit multiplication scales all four channels, and an
// emulated processor runs that far faster than it runs vector instructions.
#pragma once

#include <cstdint>

#include "platform/graphics/color.h"

namespace gfx {

// Weights run from 0 to this.
inline constexpr uint32_t kFullWeight = 256;

// A pixel's four channels, each in the low half of a 16-bit lane.
using Lanes = uint64_t;
inline constexpr Lanes kLaneMask = 0x00FF00FF00FF00FF;

constexpr Lanes ToLanes(Pixel pixel) { return (pixel | Lanes{pixel} << 24) & kLaneMask; }
constexpr Pixel ToPixel(Lanes lanes) { return static_cast<Pixel>(lanes | lanes >> 24); }

// Moves from `from` toward `to` by weight / 256.
constexpr Lanes Mix(Lanes from, Lanes to, uint32_t weight) {
  return (from * (kFullWeight - weight) + to * weight) >> 8 & kLaneMask;
}

constexpr Pixel Weighted(Pixel pixel, uint32_t weight) {
  return ToPixel(ToLanes(pixel) * weight >> 8 & kLaneMask);
}

constexpr Pixel Faded(Pixel pixel, uint8_t alpha) { return Weighted(pixel, alpha + 1u); }

constexpr Pixel Over(Pixel source, Pixel backdrop) {
  return source + Weighted(backdrop, kFullWeight - AlphaOf(source));
}

// Each of these changes `count` pixels from `row` on.
void FillRow(Pixel* row, int count, Pixel pixel);
void CopyRow(Pixel* row, int count, const Pixel* source);
void BlendColor(Pixel* row, int count, Pixel pixel);
void BlendCoverage(Pixel* row, int count, Pixel pixel, const uint8_t* coverage);
void BlendRow(Pixel* row, int count, const Pixel* source, uint8_t alpha);

}  // namespace gfx
