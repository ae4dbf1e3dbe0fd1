// Colours as callers write them, and pixels as bitmaps store them.
#pragma once

#include <array>
#include <cstdint>

namespace gfx {

// 0xAARRGGBB, with the colour channels independent of alpha.
using Color = uint32_t;

// 0xAARRGGBB with the colour channels already multiplied by alpha. In memory that is blue, green,
// red, alpha, so an opaque pixel is also a graphics output Blt pixel.
using Pixel = uint32_t;

inline constexpr Color kTransparent = 0x00000000;
inline constexpr Color kBlack = 0xFF000000;
inline constexpr Color kWhite = 0xFFFFFFFF;
inline constexpr uint8_t kOpaque = 255;

constexpr uint32_t Argb(uint32_t alpha, uint32_t red, uint32_t green, uint32_t blue) {
  return alpha << 24 | red << 16 | green << 8 | blue;
}
constexpr uint8_t AlphaOf(uint32_t argb) { return static_cast<uint8_t>(argb >> 24); }
constexpr uint8_t RedOf(uint32_t argb) { return static_cast<uint8_t>(argb >> 16); }
constexpr uint8_t GreenOf(uint32_t argb) { return static_cast<uint8_t>(argb >> 8); }
constexpr uint8_t BlueOf(uint32_t argb) { return static_cast<uint8_t>(argb); }

constexpr Color WithAlpha(Color color, uint8_t alpha) {
  return (color & 0x00FFFFFF) | Argb(alpha, 0, 0, 0);
}

// a * b / 255, rounded to the nearest.
constexpr uint8_t MultiplyAlpha(uint32_t a, uint32_t b) {
  const uint32_t product = a * b + 128;
  return static_cast<uint8_t>((product + (product >> 8)) >> 8);
}

constexpr Pixel Premultiply(Color color) {
  const uint8_t alpha = AlphaOf(color);
  return Argb(alpha, MultiplyAlpha(RedOf(color), alpha), MultiplyAlpha(GreenOf(color), alpha),
              MultiplyAlpha(BlueOf(color), alpha));
}

// Four rows (red, green, blue, alpha) of five: the weights of the source's red, green, blue and
// alpha, then an offset on the scale 0 to 255. It applies to colours, not premultiplied pixels.
using ColorMatrix = std::array<float, 20>;

}  // namespace gfx
