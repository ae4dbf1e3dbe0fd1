#include "post/screen/screen_picture.h"

#include "post/screen/graphics_modes.h"
#include "post/screen/images.h"

namespace post {

std::optional<gfx::Bitmap> ReadScreenArea(const gfx::IntRect& area) {
  efi::GraphicsOutputProtocol* graphics = EngineGraphicsOutput();
  if (!graphics || area.empty()) return std::nullopt;
  Result<gfx::Bitmap> copy = gfx::Bitmap::Create(area.width(), area.height());
  if (!copy || Failed(graphics->Blt(graphics, reinterpret_cast<efi::BltPixel*>(copy->Row(0)),
                                    efi::BltOperation::VideoToBuffer, area.left, area.top, 0, 0,
                                    area.width(), area.height(), 0))) {
    return std::nullopt;
  }
  return std::move(*copy);
}

std::optional<ScreenPicture> ScreenPicture::Take() {
  LocateGraphicsOutput();
  std::optional<gfx::Bitmap> pixels = ReadScreenArea(ScreenBounds());
  if (!pixels) return std::nullopt;
  return ScreenPicture{std::move(*pixels)};
}

void ScreenPicture::Show() const {
  if (pixels_.bounds() != ScreenBounds()) SetNearestGraphicsMode(SizeOf(pixels_));
  PlaceImage(pixels_, {});
}

}  // namespace post
