#include "toolkit/controls/pictures/spinner.h"

#include "platform/graphics/canvas.h"
#include "resources/image_id.h"
#include "toolkit/core/assets/image_cache.h"

namespace toolkit {
namespace {

constexpr CAnimation::Timing kTiming{.duration_ms = 50, .auto_reverse = true};
// By SpinnerMode.
constexpr uint32_t kPeriodsMs[] = {33, 33, 33, 33, 500, 62};
constexpr int kDegreesPerStep = 24;
constexpr int kFullTurn = 360;

}  // namespace

constexpr CSpinner::FrameRun CSpinner::kFastFrames{std::to_underlying(ImageId::FanFast), 6};
constexpr CSpinner::FrameRun CSpinner::kSlowFrames{std::to_underlying(ImageId::FanSlow), 10};

CSpinner::CSpinner(CView& parent) : CControlBase(parent), animation_(*this, kTiming) {}

void CSpinner::SetMode(SpinnerMode mode) {
  if (mode > SpinnerMode::Gauge) return;
  animation_.timing().duration_ms = kPeriodsMs[std::to_underlying(mode)];
  if (mode == SpinnerMode::FastFan) frames_ = kFastFrames;
  if (mode == SpinnerMode::SlowFan) frames_ = kSlowFrames;
  frame_ %= frames_.count;
}

void CSpinner::Run(bool on) {
  ticks_ = 0;
  if (on) {
    animation_.Start();
  } else {
    animation_.Stop();
    angle_ = 0;
  }
  view().MarkDirty();
}

void CSpinner::SetImageId(uint16_t id) {
  if (std::exchange(image_id_, id) != id) view().MarkDirty();
}

void CSpinner::SetStillImageId(uint16_t id) {
  if (std::exchange(still_image_id_, id) != id) view().MarkDirty();
}

// The frames run from the highest id down.
uint16_t CSpinner::GetShownImageId() const {
  if (image_id_ != 0) return image_id_;
  if (still_image_id_ != 0) return still_image_id_;
  return static_cast<uint16_t>(frames_.lowest_id + frames_.count - 1 - frame_);
}

void CSpinner::Draw(gfx::Canvas& canvas) {
  CControlBase::Draw(canvas);
  const gfx::Bitmap* picture = LoadImageById(style().image.normal.set, GetShownImageId());
  if (!picture) return;

  const int width = view().GetWidth();
  const int height = view().GetHeight();
  const auto saved = canvas.Save();
  if (image_id_ != 0 && rotate_) {
    canvas.Rotate(static_cast<float>(angle_), gfx::ToPoint(width / 2, height / 2));
  }
  canvas.DrawBitmapRect(*picture, gfx::IntRect::FromSize(width, height));
}

void CSpinner::AnimationFinished(uint32_t) {
  view().WhileAlive([this] { Step(); });
}

void CSpinner::Step() {
  ++ticks_;
  if (const TickCallback callback = on_tick_) callback(ticks_);
  angle_ = (angle_ + kDegreesPerStep) % kFullTurn;
  frame_ = (frame_ + 1) % frames_.count;
  view().MarkDirty();
}

}  // namespace toolkit
