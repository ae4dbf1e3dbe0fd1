#include "platform/graphics/raster/pixel_rows.h"

namespace gfx {
namespace {

// Two neighbouring pixels, moved and tested as one.
using Pair = uint64_t;
constexpr Pair kPairAlphas = 0xFF000000FF000000;

// Pixels per turn of the loops that only move memory.
constexpr int kBurst = 16;

Pair LoadPair(const Pixel* pixels) {
  Pair pair;
  __builtin_memcpy(&pair, pixels, sizeof pair);
  return pair;
}

void StorePair(Pixel* pixels, Pair pair) { __builtin_memcpy(pixels, &pair, sizeof pair); }

// Most of a typical view is either clear or solid.
void BlendRowUnfaded(Pixel* row, int count, const Pixel* source) {
  for (; count >= 2; count -= 2, row += 2, source += 2) {
    const Pair pair = LoadPair(source);
    if (pair == 0) continue;
    if ((pair & kPairAlphas) == kPairAlphas) {
      StorePair(row, pair);
      continue;
    }
    const Pair backdrop = LoadPair(row);
    const Pixel first = Over(static_cast<Pixel>(pair), static_cast<Pixel>(backdrop));
    const Pixel second = Over(pair >> 32, backdrop >> 32);
    StorePair(row, first | Pair{second} << 32);
  }
  if (count > 0) *row = Over(*source, *row);
}

}  // namespace

void FillRow(Pixel* row, int count, Pixel pixel) {
  const Pair pair = pixel | Pair{pixel} << 32;
  for (; count >= kBurst; count -= kBurst, row += kBurst) {
    for (int i = 0; i < kBurst; i += 2) StorePair(row + i, pair);
  }
  for (int i = 0; i < count; ++i) row[i] = pixel;
}

void CopyRow(Pixel* row, int count, const Pixel* source) {
  for (; count >= kBurst; count -= kBurst, row += kBurst, source += kBurst) {
    for (int i = 0; i < kBurst; i += 2) StorePair(row + i, LoadPair(source + i));
  }
  for (int i = 0; i < count; ++i) row[i] = source[i];
}

void BlendColor(Pixel* row, int count, Pixel pixel) {
  if (pixel == 0) return;
  if (AlphaOf(pixel) == kOpaque) return FillRow(row, count, pixel);
#pragma clang loop unroll_count(4)
  for (int i = 0; i < count; ++i) row[i] = Over(pixel, row[i]);
}

void BlendCoverage(Pixel* row, int count, Pixel pixel, const uint8_t* coverage) {
  for (int i = 0; i < count; ++i) {
    if (coverage[i] != 0) row[i] = Over(Faded(pixel, coverage[i]), row[i]);
  }
}

void BlendRow(Pixel* row, int count, const Pixel* source, uint8_t alpha) {
  if (alpha == kOpaque) return BlendRowUnfaded(row, count, source);
  for (int i = 0; i < count; ++i) {
    if (source[i] != 0) row[i] = Over(Faded(source[i], alpha), row[i]);
  }
}

}  // namespace gfx
