// How a shape, a text or a bitmap is drawn. Everything is composited source-over.
#pragma once

#include <optional>

#include "platform/graphics/color.h"
#include "platform/graphics/geometry.h"

namespace gfx {

class Font;
class Typeface;

enum class PaintStyle : uint8_t { Fill, Stroke };
enum class TextAlign : uint8_t { Left, Center, Right };

enum class BlurStyle : uint8_t {
  Normal,  // Soft inside and outside the shape.
  Solid,   // The shape itself, and soft outside.
  Outer,   // Nothing inside, soft outside.
  Inner,   // Soft inside, nothing outside.
};

// Softens a shape's edge over `radius` pixels to either side. A radius of 0 or less is no blur.
struct Blur {
  int radius = 0;
  BlurStyle style = BlurStyle::Normal;
};

// Runs from `inner` at the centre to `outer` at the radius and beyond.
struct RadialGradient {
  Point center;
  float radius = 0;
  Color inner = kBlack;
  Color outer = kTransparent;
};

struct Paint {
  Color color = kBlack;
  bool antialias = false;
  PaintStyle style = PaintStyle::Fill;
  // 0 is a hairline: one pixel wide under any transform. Ends are butt, joins mitred (limit 4).
  float stroke_width = 0;
  Blur blur{};
  // Takes the place of the colour, whose alpha still applies.
  std::optional<RadialGradient> gradient{};

  // Not owned. Without a typeface no text is drawn.
  Typeface* typeface = nullptr;
  int text_size = 12;
  TextAlign text_align = TextAlign::Left;

  // The glyph cache of the typeface, which must be set, at the text size.
  Font& GetFont() const;
};

struct BitmapPaint {
  uint8_t alpha = kOpaque;
  const ColorMatrix* color_matrix = nullptr;
};

}  // namespace gfx
