#pragma once

#include <cstddef>
#include <memory>
#include <span>

#include "platform/base.h"
#include "platform/graphics/color.h"
#include "platform/graphics/geometry.h"

namespace gfx {

// A picture of premultiplied pixels, top row first, with no gap between rows.
class Bitmap {
 public:
  // A bitmap has fewer pixels than this, so its size in bytes fits 32 bits.
  static constexpr uint64_t kPixelLimit = 1 << 30;

  // A transparent bitmap. Fails with InvalidParameter for an impossible size and with
  // OutOfResources when memory is short. A side of 0 gives an empty bitmap.
  static Result<Bitmap> Create(int width, int height);
  // The same, with its pixels left as memory had them: for a caller that writes every one.
  static Result<Bitmap> CreateUncleared(int width, int height);

  Bitmap() = default;
  // Over width * height pixels that the caller keeps alive.
  Bitmap(Pixel* pixels, int width, int height) : pixels_(pixels), width_(width), height_(height) {}
  Bitmap(Bitmap&& other) noexcept;
  Bitmap& operator=(Bitmap&& other) noexcept;

  int width() const { return width_; }
  int height() const { return height_; }
  IntRect bounds() const { return IntRect::FromSize(width_, height_); }
  bool empty() const { return bounds().empty(); }
  size_t row_bytes() const { return static_cast<size_t>(width_) * sizeof(Pixel); }

  std::span<Pixel> pixels() { return {pixels_, PixelCount()}; }
  std::span<const Pixel> pixels() const { return {pixels_, PixelCount()}; }
  Pixel* Row(int y) { return pixels_ + static_cast<ptrdiff_t>(y) * width_; }
  const Pixel* Row(int y) const { return pixels_ + static_cast<ptrdiff_t>(y) * width_; }
  Pixel At(int x, int y) const { return Row(y)[x]; }

  // A promise that every pixel's alpha is 255, which lets drawing copy instead of blend.
  bool opaque() const { return opaque_; }
  void SetOpaque(bool opaque) { opaque_ = opaque; }

  // Replaces pixels, without blending.
  void Erase(Color color) { Erase(color, bounds()); }
  void Erase(Color color, const IntRect& area);

 private:
  static Result<Bitmap> Allocate(int width, int height, bool cleared);

  struct Free {
    void operator()(Pixel* pixels) const;
  };

  size_t PixelCount() const { return static_cast<size_t>(width_) * height_; }

  std::unique_ptr<Pixel, Free> storage_;
  Pixel* pixels_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  bool opaque_ = false;
};

}  // namespace gfx
