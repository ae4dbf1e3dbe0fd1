/*
 * Blurs a bitmap in place with a running sum over each row and then each column, so the cost per
 * pixel does not grow with the radius.
 */
#include "toolkit/core/view/box_blur.h"

#include <algorithm>
#include <vector>

namespace toolkit {
namespace {

constexpr int kTaps = 2 * kBoxBlurRadius + 1;

// Holds the totals of the kTaps pixels around one position, at most 21 * 255 = 5355 per channel.
struct ChannelSums {
  int red = 0;
  int green = 0;
  int blue = 0;

  void Add(gfx::Pixel pixel, int weight) {
    red += weight * gfx::RedOf(pixel);
    green += weight * gfx::GreenOf(pixel);
    blue += weight * gfx::BlueOf(pixel);
  }
  gfx::Pixel Average() const {
    return gfx::Argb(gfx::kOpaque, red / kTaps, green / kTaps, blue / kTaps);
  }
};

// Blurs the `count` pixels that lie `stride` apart. `source` is room for a copy of them.
void BlurLine(gfx::Pixel* line, ptrdiff_t stride, int count, gfx::Pixel* source) {
  // The copy keeps the original values, which the window still has to subtract after the line has
  // been overwritten.
  for (int i = 0; i < count; ++i) source[i] = line[i * stride];
  const auto at = [&](int i) { return source[std::clamp(i, 0, count - 1)]; };

  ChannelSums sums;
  // The window for pixel 0 spans -10 to 10, so the first pixel counts 11 times.
  for (int i = -kBoxBlurRadius; i <= kBoxBlurRadius; ++i) sums.Add(at(i), 1);
  for (int i = 0; i < count; ++i) {
    line[i * stride] = sums.Average();
    // Slides the window on by one: after pixel 0, pixel 11 enters and position -10, the repeated
    // first pixel, leaves.
    sums.Add(at(i + kBoxBlurRadius + 1), 1);
    sums.Add(at(i - kBoxBlurRadius), -1);
  }
}

}  // namespace

void BoxBlur(gfx::Bitmap& bitmap) {
  if (bitmap.empty()) return;
  const int width = bitmap.width();
  const int height = bitmap.height();
  std::vector<gfx::Pixel> source(std::max(width, height));
  for (int y = 0; y < height; ++y) BlurLine(bitmap.Row(y), 1, width, source.data());
  // Steps down a column by `width`, which relies on rows that follow each other without padding.
  for (int x = 0; x < width; ++x) BlurLine(bitmap.Row(0) + x, width, height, source.data());
}

}  // namespace toolkit
