#include "platform/graphics/canvas.h"

#include <algorithm>

#include "platform/graphics/raster/brush.h"
#include "platform/graphics/raster/outline.h"
#include "platform/graphics/raster/stamp.h"
#include "platform/graphics/typeface.h"

namespace gfx {
namespace {

Outline OutlineOf(const Path& path, const Paint& paint, const Matrix& matrix) {
  return paint.style == PaintStyle::Fill ? Outline::Filled(path, matrix)
                                         : Outline::Stroked(path, paint.stroke_width, matrix);
}

// The area that a horizontal or vertical line covers.
Rect AroundLine(Point from, Point to, float width) {
  const auto [left, right] = std::minmax(from.x, to.x);
  const auto [top, bottom] = std::minmax(from.y, to.y);
  const Rect line{left, top, right, bottom};
  return from.y == to.y ? line.Inset(0, -width / 2) : line.Inset(-width / 2, 0);
}

int AlignedStart(StringView text, int x, Font& font, TextAlign align) {
  switch (align) {
    case TextAlign::Center: return x - font.Measure(text) / 2;
    case TextAlign::Right: return x - font.Measure(text);
    default: return x;
  }
}

// Calls `visit(character, x)` with the pen's place for each character of a line.
template <typename Visitor>
void ForEachCharacter(StringView text, int x, Font& font, TextAlign align, Visitor visit) {
  int64_t pen = int64_t{AlignedStart(text, x, font, align)} * kFixedOne + kFixedOne / 2;
  while (!text.empty()) {
    const char32_t character = TakeCodePoint(text);
    visit(character, static_cast<int>(pen >> kFixedShift));
    pen += font.GlyphFor(character).advance;
  }
}

}  // namespace

Canvas::SavedState::~SavedState() {
  canvas_.state_ = state_;
  canvas_.clip_masks_.resize(mask_count_);
}

void Canvas::Concat(const Matrix& matrix) {
  state_.matrix = state_.matrix * matrix;
  const Point shift{state_.matrix.dx, state_.matrix.dy};
  state_.origin = {Round(shift.x), Round(shift.y)};
  state_.whole_pixel_translation =
      state_.matrix.IsTranslation() && ToPoint(state_.origin.x, state_.origin.y) == shift;
}

void Canvas::ClipRect(const IntRect& rect) {
  if (state_.whole_pixel_translation || rect.empty()) {
    ClipDeviceRect(rect.Offset(state_.origin.x, state_.origin.y));
  } else if (matrix().IsAxisAligned()) {
    ClipDeviceRect(Round(matrix().MapRect(ToRect(rect))));
  } else {
    ClipPath(Path::Rectangle(ToRect(rect)));
  }
}

void Canvas::ClipPath(const Path& path) {
  auto mask = std::make_unique<Mask>(
      Outline::Filled(path, matrix()).ToMask(clip_bounds(), /*antialias=*/true));
  const IntRect& bounds = mask->bounds();
  if (const Mask* earlier = state_.clip.mask) {
    for (int y = bounds.top; y < bounds.bottom; ++y) {
      uint8_t* row = mask->At(bounds.left, y);
      std::transform(row, row + bounds.width(), earlier->At(bounds.left, y), row, MultiplyAlpha);
    }
  }
  state_.clip = {bounds, mask.get()};
  clip_masks_.push_back(std::move(mask));
}

void Canvas::DrawColor(Color color) { BrushFor({.color = color}).FillRect(clip_bounds()); }

void Canvas::DrawRect(const Rect& rect, const Paint& paint) { DrawRoundRect(rect, 0, paint); }

void Canvas::DrawRoundRect(const Rect& rect, float radius, const Paint& paint) {
  if (rect.empty()) return;
  const bool upright_fill = paint.style == PaintStyle::Fill && matrix().IsAxisAligned();
  if (upright_fill && radius <= 0 && paint.blur.radius <= 0) {
    const Rect area = matrix().MapRect(rect);
    const IntRect pixels = Round(area);
    if (!paint.antialias || ToRect(pixels) == area) return BrushFor(paint).FillRect(pixels);
  }

  const Outline outline = OutlineOf(Path::RoundRectangle(rect, radius), paint, matrix());
  if (upright_fill && paint.blur.radius > 0 && paint.blur.style == BlurStyle::Outer) {
    const Rect solid = rect.Inset(std::max(radius, 0.0f), std::max(radius, 0.0f));
    if (!solid.empty()) {
      return DrawAround(Round(matrix().MapRect(solid)).Inset(1, 1), outline, paint);
    }
  }
  DrawOutline(outline, paint);
}

void Canvas::DrawPath(const Path& path, const Paint& paint) {
  DrawOutline(OutlineOf(path, paint, matrix()), paint);
}

void Canvas::DrawLine(Point from, Point to, const Paint& paint) {
  const bool upright = (from.x == to.x || from.y == to.y) && matrix().IsAxisAligned();
  if (!upright || paint.blur.radius > 0) {
    const Point ends[] = {from, to};
    return DrawPolyline(ends, paint);
  }
  if (paint.stroke_width <= 0) {
    return BrushFor(paint).FillRect(Round(AroundLine(matrix().Map(from), matrix().Map(to), 1)));
  }
  Paint fill = paint;
  fill.style = PaintStyle::Fill;
  DrawRect(AroundLine(from, to, paint.stroke_width), fill);
}

void Canvas::DrawPolyline(std::span<const Point> points, const Paint& paint) {
  DrawOutline(Outline::Stroked(Path::Polyline(points), paint.stroke_width, matrix()), paint);
}

void Canvas::DrawBitmap(const Bitmap& bitmap, int x, int y, const BitmapPaint& paint) {
  DrawBitmapRect(bitmap, bitmap.bounds().Offset(x, y), paint);
}

void Canvas::DrawBitmapRect(const Bitmap& bitmap, const IntRect& source, const IntRect& destination,
                            const BitmapPaint& paint) {
  const IntRect readable = source.Intersection(bitmap.bounds());
  if (readable.empty() || destination.empty() || paint.alpha == 0) return;

  Stamp stamp{target_, drawn_, state_.clip, paint};
  if (state_.whole_pixel_translation && source.width() == destination.width() &&
      source.height() == destination.height()) {
    return stamp.Place(bitmap, readable,
                       {destination.left - source.left + state_.origin.x,
                        destination.top - source.top + state_.origin.y});
  }
  const Rect from = ToRect(source);
  const Rect to = ToRect(destination);
  stamp.Project(bitmap, readable,
                matrix() * Matrix::Translation(to.left, to.top) *
                    Matrix::Scaling(to.width() / from.width(), to.height() / from.height()) *
                    Matrix::Translation(-from.left, -from.top));
}

void Canvas::DrawText(StringView text, int x, int y, const Paint& paint) {
  if (!paint.typeface) return;
  if (!state_.whole_pixel_translation) return DrawTransformedText(text, x, y, paint);

  Font& font = paint.GetFont();
  Brush brush = BrushFor(paint);
  ForEachCharacter(text, x, font, paint.text_align, [&](char32_t character, int pen) {
    brush.FillMask(font.BlurredMaskFor(character, paint.blur),
                   {pen + state_.origin.x, y + state_.origin.y});
  });
}

void Canvas::DrawTransformedText(StringView text, int x, int y, const Paint& paint) {
  Paint smooth = paint;
  smooth.antialias = true;
  Font& font = paint.GetFont();
  ForEachCharacter(text, x, font, paint.text_align, [&](char32_t character, int pen) {
    Outline outline;
    paint.typeface->AppendOutline(character, font.size(), {pen, y}, outline);
    outline.Transform(matrix());
    DrawOutline(outline, smooth);
  });
}

Brush Canvas::BrushFor(const Paint& paint) {
  return {target_, drawn_, state_.clip, paint, matrix()};
}

void Canvas::DrawOutline(const Outline& outline, const Paint& paint) {
  if (clip_bounds().empty()) return;
  Brush brush = BrushFor(paint);
  if (paint.blur.radius <= 0) return outline.Fill(brush, clip_bounds(), paint.antialias);
  const IntRect within_reach = clip_bounds().Inset(-paint.blur.radius, -paint.blur.radius);
  brush.FillMask(outline.ToMask(within_reach, paint.antialias).Blurred(paint.blur));
}

// A window's glow is a thin frame around a large area, which is not worth blurring.
void Canvas::DrawAround(const IntRect& hollow, const Outline& outline, const Paint& paint) {
  if (hollow.empty()) return DrawOutline(outline, paint);
  const IntRect all = clip_bounds();
  for (const IntRect& side : {IntRect{all.left, all.top, all.right, hollow.top},
                              IntRect{all.left, hollow.top, hollow.left, hollow.bottom},
                              IntRect{hollow.right, hollow.top, all.right, hollow.bottom},
                              IntRect{all.left, hollow.bottom, all.right, all.bottom}}) {
    const auto saved = Save();
    ClipDeviceRect(side);
    DrawOutline(outline, paint);
  }
}

}  // namespace gfx
