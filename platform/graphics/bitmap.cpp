#include "platform/graphics/bitmap.h"

#include <cstdlib>
#include <utility>

#include "platform/graphics/raster/pixel_rows.h"

namespace gfx {

Result<Bitmap> Bitmap::Create(int width, int height) { return Allocate(width, height, true); }

Result<Bitmap> Bitmap::CreateUncleared(int width, int height) {
  return Allocate(width, height, false);
}

Result<Bitmap> Bitmap::Allocate(int width, int height, bool cleared) {
  if (width < 0 || height < 0) return Status::InvalidParameter;
  Bitmap bitmap{nullptr, width, height};
  if (bitmap.PixelCount() >= kPixelLimit) return Status::InvalidParameter;
  if (bitmap.empty()) return Bitmap{};

  // Sizes come from image files, so running out must be an error and not the end, as with new.
  const size_t count = bitmap.PixelCount();
  bitmap.storage_.reset(static_cast<Pixel*>(cleared ? std::calloc(count, sizeof(Pixel))
                                                    : std::malloc(count * sizeof(Pixel))));
  if (!bitmap.storage_) return Status::OutOfResources;
  bitmap.pixels_ = bitmap.storage_.get();
  return bitmap;
}

Bitmap::Bitmap(Bitmap&& other) noexcept { *this = std::move(other); }

Bitmap& Bitmap::operator=(Bitmap&& other) noexcept {
  storage_ = std::move(other.storage_);
  pixels_ = std::exchange(other.pixels_, nullptr);
  width_ = std::exchange(other.width_, 0);
  height_ = std::exchange(other.height_, 0);
  opaque_ = std::exchange(other.opaque_, false);
  return *this;
}

void Bitmap::Erase(Color color, const IntRect& area) {
  const IntRect inside = area.Intersection(bounds());
  const Pixel pixel = Premultiply(color);
  for (int y = inside.top; y < inside.bottom; ++y) {
    FillRow(Row(y) + inside.left, inside.width(), pixel);
  }
}

void Bitmap::Free::operator()(Pixel* pixels) const { std::free(pixels); }

}  // namespace gfx
