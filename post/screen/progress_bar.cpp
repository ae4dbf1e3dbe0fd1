#include "post/screen/progress_bar.h"

#include <algorithm>

#include "platform/debug.h"
#include "post/post_state.h"
#include "post/screen/graphics_modes.h"

namespace post {
namespace {

constexpr efi::BltPixel kBlack{0, 0, 0, 0};
constexpr efi::BltPixel kSilver{0xC0, 0xC0, 0xC0, 0};
constexpr uint64_t kBorder = 2;

void FillScreenRect(const PostProgressBar::Area& area, efi::BltPixel colour) {
  efi::GraphicsOutputProtocol* graphics = EngineGraphicsOutput();
  if (!graphics || !Flow().quiet_boot) return;
  ReportIfFailed(graphics->Blt(graphics, &colour, efi::BltOperation::VideoFill, 0, 0, area.x,
                               area.y, area.width, area.height, 0),
                 "Progress bar not drawn");
}

}  // namespace

Status PostProgressBar::Start(Area area, uint64_t steps) {
  if (steps == 0) return Status::InvalidParameter;
  step_width_ = area.width / steps;
  area_ = area;
  area_.width = step_width_ * steps;
  started_ = true;
  return Status::Success;
}

Status PostProgressBar::Step() {
  if (!started_) return Status::Unsupported;
  progress_ += step_width_;
  if (progress_ <= area_.width) Draw();
  return Status::Success;
}

void PostProgressBar::Draw() const {
  const auto [x, y, width, height] = area_;
  const uint64_t border = std::min({kBorder, width, height});
  FillScreenRect(area_, kBlack);
  FillScreenRect({x, y, progress_, height}, kSilver);
  FillScreenRect({x, y, width, border}, kSilver);
  FillScreenRect({x, y + height - border, width, border}, kSilver);
  FillScreenRect({x, y, border, height}, kSilver);
  FillScreenRect({x + width - border, y, border, height}, kSilver);
}

PostProgressBar& ProgressBar() {
  // The power-on progress bar, made on first use and reached only through this function.
  static PostProgressBar bar;
  return bar;
}

}  // namespace post
