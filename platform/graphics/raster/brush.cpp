/*
 * Blends a solid colour or a radial gradient into a bitmap, weighted by coverage. The constructor
 * settles the pixels to lay down and the mapping into the gradient's plane. Both fills cut their
 * area to the clip and extend the caller's `drawn` rectangle; plain paint then goes row by row,
 * while a gradient or a clip mask sends each pixel through PaintPixel.
 */
#include "platform/graphics/raster/brush.h"

#include <algorithm>

#include "platform/graphics/raster/pixel_rows.h"

namespace gfx {
namespace {

// The distance of (x, y) from the origin, up to kFullWeight.
uint32_t BoundedDistance(int64_t x, int64_t y) {
  constexpr int64_t kLimit = kFullWeight;
  // A coordinate at the limit already puts the distance at the limit or beyond, so clamping leaves
  // the bounded result alone and keeps the squares small.
  x = std::clamp(x, -kLimit, kLimit);
  y = std::clamp(y, -kLimit, kLimit);
  const auto square = static_cast<uint32_t>(x * x + y * y);
  uint32_t root = 0;
  for (uint32_t bit = kFullWeight; bit != 0; bit >>= 1) {
    // Builds the square root from the highest bit down, keeping a bit when the square of the root
    // so far still fits.
    if ((root | bit) * (root | bit) <= square) root |= bit;
  }
  return std::min(root, kFullWeight);
}

}  // namespace

Brush::Brush(Bitmap& target, IntRect& drawn, const Clip& clip, const Paint& paint,
             const Matrix& matrix)
    : target_(target), drawn_(drawn), clip_(clip), pixel_(Premultiply(paint.color)) {
  if (!paint.gradient || paint.gradient->radius <= 0) return;
  const RadialGradient& gradient = *paint.gradient;
  // Scaled this way, a distance in the gradient's plane is directly the weight for mixing the two
  // colours.
  const float unit = gradient.radius / kFullWeight;
  const Matrix from_gradient = matrix * Matrix::Translation(gradient.center.x, gradient.center.y) *
                               Matrix::Scaling(unit, unit);
  const auto inverse = from_gradient.Inverse();
  // A transform that flattens the plane cannot be inverted; the brush then keeps the solid colour.
  if (!inverse) return;
  to_gradient_.emplace(*inverse);
  // From here `pixel_` holds the gradient's centre colour, no longer the paint's own, of which
  // only the alpha remains.
  pixel_ = Faded(Premultiply(gradient.inner), AlphaOf(paint.color));
  outer_pixel_ = Faded(Premultiply(gradient.outer), AlphaOf(paint.color));
}

void Brush::FillRect(const IntRect& rect, uint8_t coverage) {
  const IntRect area = rect.Intersection(clip_.bounds);
  drawn_ = drawn_.Union(area);
  for (int y = area.top; y < area.bottom; ++y) {
    if (IsPlain()) {
      BlendColor(target_.Row(y) + area.left, area.width(), Faded(pixel_, coverage));
    } else {
      for (int x = area.left; x < area.right; ++x) PaintPixel(x, y, coverage);
    }
  }
}

void Brush::FillMask(const Mask& mask, IntPoint offset) {
  const IntRect area = mask.bounds().Offset(offset.x, offset.y).Intersection(clip_.bounds);
  drawn_ = drawn_.Union(area);
  for (int y = area.top; y < area.bottom; ++y) {
    const uint8_t* coverage = mask.At(area.left - offset.x, y - offset.y);
    if (IsPlain()) {
      BlendCoverage(target_.Row(y) + area.left, area.width(), pixel_, coverage);
    } else {
      for (int x = area.left; x < area.right; ++x) PaintPixel(x, y, *coverage++);
    }
  }
}

void Brush::PaintPixel(int x, int y, uint8_t coverage) {
  // The clip's mask spans at least its bounds, and both fills have cut the area to those, so this
  // lookup stays inside the mask.
  if (clip_.mask) coverage = MultiplyAlpha(coverage, *clip_.mask->At(x, y));
  Pixel& pixel = target_.Row(y)[x];
  pixel = Over(Faded(to_gradient_ ? GradientAt(x, y) : pixel_, coverage), pixel);
}

Pixel Brush::GradientAt(int x, int y) const {
  const auto position = to_gradient_->At(x, y);
  const uint32_t distance =
      BoundedDistance(position.x / PixelMapping::kOne, position.y / PixelMapping::kOne);
  return ToPixel(Mix(ToLanes(pixel_), ToLanes(outer_pixel_), distance));
}

}  // namespace gfx
