#include "platform/graphics/raster/stamp.h"

#include <algorithm>

#include "platform/graphics/raster/pixel_rows.h"
#include "platform/graphics/raster/sampler.h"

namespace gfx {
namespace {

constexpr int kWeightShift = 12;
constexpr int kWeightsPerChannel = 5;
constexpr int kStretchLength = 256;

}  // namespace

Stamp::Stamp(Bitmap& target, IntRect& drawn, const Clip& clip, const BitmapPaint& paint)
    : target_(target), drawn_(drawn), clip_(clip), alpha_(paint.alpha) {
  if (!paint.color_matrix) return;
  std::transform(paint.color_matrix->begin(), paint.color_matrix->end(), weights_.emplace().begin(),
                 [](float weight) { return Round(weight * (1 << kWeightShift)); });
}

template <typename Reader>
void Stamp::Transfer(const IntRect& area, Reader read) {
  std::array<Pixel, kStretchLength> buffer;
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; x += kStretchLength) {
      const int count = std::min(kStretchLength, area.right - x);
      const auto pixels = std::span{buffer}.first(count);
      read(x, y, pixels);
      if (weights_) {
        for (Pixel& pixel : pixels) pixel = Recolored(pixel);
      }
      if (clip_.mask) {
        const uint8_t* coverage = clip_.mask->At(x, y);
        for (Pixel& pixel : pixels) pixel = Faded(pixel, *coverage++);
      }
      BlendRow(target_.Row(y) + x, count, pixels.data(), alpha_);
    }
  }
}

void Stamp::Place(const Bitmap& bitmap, const IntRect& source, IntPoint offset) {
  const IntRect area = source.Offset(offset.x, offset.y).Intersection(clip_.bounds);
  drawn_ = drawn_.Union(area);
  const auto source_at = [&](int x, int y) { return bitmap.Row(y - offset.y) + (x - offset.x); };
  if (weights_ || clip_.mask) {
    return Transfer(area, [&](int x, int y, std::span<Pixel> pixels) {
      CopyRow(pixels.data(), static_cast<int>(pixels.size()), source_at(x, y));
    });
  }

  const bool replaces = bitmap.opaque() && alpha_ == kOpaque;
  for (int y = area.top; y < area.bottom; ++y) {
    Pixel* row = target_.Row(y) + area.left;
    if (replaces) {
      CopyRow(row, area.width(), source_at(area.left, y));
    } else {
      BlendRow(row, area.width(), source_at(area.left, y), alpha_);
    }
  }
}

void Stamp::Project(const Bitmap& bitmap, const IntRect& source, const Matrix& matrix) {
  const auto to_source = matrix.Inverse();
  if (!to_source) return;
  const Rect bounds = matrix.MapRect(ToRect(source));
  const IntRect area =
      (matrix.IsAxisAligned() ? Round(bounds) : RoundOut(bounds)).Intersection(clip_.bounds);
  drawn_ = drawn_.Union(area);
  const Sampler sampler{bitmap, source, *to_source};
  Transfer(area, [&](int x, int y, std::span<Pixel> pixels) { sampler.Read(x, y, pixels); });
}

Pixel Stamp::Recolored(Pixel pixel) const {
  const int64_t alpha = AlphaOf(pixel);
  const auto straight = [alpha](int64_t value) {
    return alpha == kOpaque || alpha == 0 ? value : value * kOpaque / alpha;
  };
  const int64_t red = straight(RedOf(pixel));
  const int64_t green = straight(GreenOf(pixel));
  const int64_t blue = straight(BlueOf(pixel));
  const auto channel = [&](int row) {
    const int* weight = &(*weights_)[row * kWeightsPerChannel];
    const int64_t sum = weight[0] * red + weight[1] * green + weight[2] * blue + weight[3] * alpha +
                        weight[4] + (1 << (kWeightShift - 1));
    return static_cast<uint32_t>(std::clamp<int64_t>(sum >> kWeightShift, 0, kOpaque));
  };
  return Premultiply(Argb(channel(3), channel(0), channel(1), channel(2)));
}

}  // namespace gfx
