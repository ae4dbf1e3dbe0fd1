#include "toolkit/core/view/frame_buffer.h"

#include "platform/debug.h"
#include "platform/pool.h"

namespace toolkit {
namespace {

Status Transfer(efi::GraphicsOutputProtocol& output, efi::BltOperation operation,
                const gfx::Bitmap& picture, const gfx::IntRect& area) {
  auto* pixels = reinterpret_cast<efi::BltPixel*>(const_cast<gfx::Pixel*>(picture.Row(0)));
  return output.Blt(&output, pixels, operation, area.left, area.top, area.left, area.top,
                    area.width(), area.height(), picture.row_bytes());
}

gfx::IntRect ModeBounds(const efi::GraphicsOutputProtocol& output) {
  const efi::GraphicsModeInformation& info = *output.mode->info;
  return gfx::IntRect::FromSize(static_cast<int>(info.horizontal_resolution),
                                static_cast<int>(info.vertical_resolution));
}

}  // namespace

CFrameBuffer& GetFrameBuffer() {
  // The one frame buffer, made on first use and reached only through this function.
  static CFrameBuffer frame_buffer;
  return frame_buffer;
}

void CFrameBuffer::Attach(efi::GraphicsOutputProtocol& output) {
  const gfx::IntRect screen = ModeBounds(output);
  output_ = &output;
  width_ = screen.width();
  height_ = screen.height();
  saved_screen_ = {};
}

void CFrameBuffer::Detach() {
  output_ = nullptr;
  saved_screen_ = {};
}

void CFrameBuffer::BlitRects(std::span<const gfx::IntRect> rects, const gfx::Bitmap& picture) {
  if (!output_) return;
  for (const gfx::IntRect& area : rects) {
    ReportIfFailed(Transfer(*output_, efi::BltOperation::BufferToVideo, picture, area),
                   "Screen not drawn");
  }
}

void CFrameBuffer::ClearScreen() {
  if (!output_) return;
  const gfx::IntRect screen = ModeBounds(*output_);
  efi::BltPixel black{};
  ReportIfFailed(output_->Blt(output_, &black, efi::BltOperation::VideoFill, 0, 0, 0, 0,
                              screen.width(), screen.height(), 0),
                 "Screen not cleared");
}

void CFrameBuffer::SaveScreen() {
  saved_screen_ = {};
  if (!output_) return;
  const gfx::IntRect screen = ModeBounds(*output_);
  Result<gfx::Bitmap> copy = gfx::Bitmap::Create(screen.width(), screen.height());
  if (copy && Succeeded(Transfer(*output_, efi::BltOperation::VideoToBuffer, *copy, screen))) {
    saved_screen_ = std::move(*copy);
  }
}

void CFrameBuffer::RestoreScreen() {
  if (!output_ || saved_screen_.empty()) return;
  ReportIfFailed(Transfer(*output_, efi::BltOperation::BufferToVideo, saved_screen_,
                          saved_screen_.bounds().Intersection(ModeBounds(*output_))),
                 "Screen not restored");
}

void SetGraphicsMode1024x768(efi::GraphicsOutputProtocol& output) {
  for (uint32_t mode = 0;; ++mode) {
    size_t size = 0;
    efi::GraphicsModeInformation* raw_info = nullptr;
    if (Failed(output.QueryMode(&output, mode, &size, &raw_info))) return;
    const PoolPtr<efi::GraphicsModeInformation> info{raw_info};
    if (info->horizontal_resolution == kDesignWidth) {
      // The mode that is set already stays, and the display is not cleared again for it.
      if (!output.mode || output.mode->mode != mode)
        ReportIfFailed(output.SetMode(&output, mode), "Display mode not set");
      return;
    }
  }
}

}  // namespace toolkit
