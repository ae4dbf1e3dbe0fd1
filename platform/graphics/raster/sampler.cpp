#include "platform/graphics/raster/sampler.h"

#include <algorithm>

#include "platform/graphics/raster/pixel_rows.h"

namespace gfx {
namespace {

constexpr int kShift = PixelMapping::kShift;
constexpr int64_t kOne = PixelMapping::kOne;
constexpr int64_t kHalf = kOne / 2;

int64_t Magnitude(int64_t value) { return value < 0 ? -value : value; }

// The last pixel whose centre is not past a coordinate, and the weight of the one after it.
struct Between {
  explicit Between(int64_t coordinate)
      : first((coordinate - kHalf) >> kShift),
        weight(static_cast<uint8_t>((coordinate - kHalf) >> (kShift - 8))) {}

  int64_t first;
  uint32_t weight;
};

Pixel Bilinear(Pixel top_left, Pixel top_right, Pixel bottom_left, Pixel bottom_right,
               const Between& x, const Between& y) {
  return ToPixel(Mix(Mix(ToLanes(top_left), ToLanes(top_right), x.weight),
                     Mix(ToLanes(bottom_left), ToLanes(bottom_right), x.weight), y.weight));
}

}  // namespace

Sampler::Sampler(const Bitmap& bitmap, const IntRect& source, const Matrix& to_source)
    : bitmap_(bitmap),
      source_(source),
      mapping_(to_source),
      footprint_{Magnitude(mapping_.right().x), Magnitude(mapping_.down().y)},
      filter_(!to_source.IsAxisAligned()                        ? Filter::Rotate
              : std::max(footprint_.x, footprint_.y) > 2 * kOne ? Filter::Shrink
                                                                : Filter::Stretch) {}

void Sampler::Read(int x, int y, std::span<Pixel> pixels) const {
  const Position start = mapping_.At(x, y);
  switch (filter_) {
    case Filter::Stretch: return ReadWith<&Sampler::Stretched>(start, pixels);
    case Filter::Shrink: return ReadWith<&Sampler::Shrunk>(start, pixels);
    case Filter::Rotate: return ReadWith<&Sampler::Rotated>(start, pixels);
  }
}

template <Pixel (Sampler::*kSample)(Sampler::Position) const>
void Sampler::ReadWith(Position position, std::span<Pixel> pixels) const {
  // The compiler can keep a local copy in registers: no store to `pixels` can change it.
  const Sampler self = *this;
  const Position step = mapping_.right();
  for (Pixel& pixel : pixels) {
    pixel = (self.*kSample)(position);
    position.x += step.x;
    position.y += step.y;
  }
}

[[gnu::always_inline]] inline Pixel Sampler::Stretched(Position position) const {
  const Between x{position.x};
  const Between y{position.y};
  const int left = ClampX(x.first);
  const int right = ClampX(x.first + 1);
  const Pixel* top = bitmap_.Row(ClampY(y.first));
  const Pixel* bottom = bitmap_.Row(ClampY(y.first + 1));
  return Bilinear(top[left], top[right], bottom[left], bottom[right], x, y);
}

Pixel Sampler::Shrunk(Position position) const {
  const int left = ClampX((position.x - footprint_.x / 2 + kHalf) >> kShift);
  const int top = ClampY((position.y - footprint_.y / 2 + kHalf) >> kShift);
  const int right = std::max(left, ClampX((position.x + footprint_.x / 2 - kHalf) >> kShift));
  const int bottom = std::max(top, ClampY((position.y + footprint_.y / 2 - kHalf) >> kShift));

  uint64_t alpha = 0, red = 0, green = 0, blue = 0;
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) {
      const Pixel pixel = bitmap_.At(x, y);
      alpha += AlphaOf(pixel);
      red += RedOf(pixel);
      green += GreenOf(pixel);
      blue += BlueOf(pixel);
    }
  }
  const uint32_t count = (right - left + 1) * (bottom - top + 1);
  const auto mean = [count](uint64_t sum) { return static_cast<uint32_t>(sum / count); };
  return Argb(mean(alpha), mean(red), mean(green), mean(blue));
}

[[gnu::always_inline]] inline Pixel Sampler::Rotated(Position position) const {
  const Between x{position.x};
  const Between y{position.y};
  if (x.first < source_.left - 1 || x.first >= source_.right || y.first < source_.top - 1 ||
      y.first >= source_.bottom) {
    return 0;
  }
  const auto at = [&](int dx, int dy) -> Pixel {
    const int column = static_cast<int>(x.first) + dx;
    const int row = static_cast<int>(y.first) + dy;
    return source_.Contains(column, row) ? bitmap_.At(column, row) : 0;
  };
  return Bilinear(at(0, 0), at(1, 0), at(0, 1), at(1, 1), x, y);
}

int Sampler::ClampX(int64_t x) const {
  return static_cast<int>(std::clamp<int64_t>(x, source_.left, source_.right - 1));
}

int Sampler::ClampY(int64_t y) const {
  return static_cast<int>(std::clamp<int64_t>(y, source_.top, source_.bottom - 1));
}

}  // namespace gfx
