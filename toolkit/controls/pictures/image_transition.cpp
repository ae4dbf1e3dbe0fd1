#include "toolkit/controls/pictures/image_transition.h"

namespace toolkit {
namespace {

constexpr CAnimation::Timing kTiming{.duration_ms = 400};

}  // namespace

CImageTransition::CImageTransition(CView& parent)
    : CLayeredImage(parent), animation_(*this, kTiming) {}

void CImageTransition::SetImageId(uint16_t id) {
  style().image.normal.id = id;
  style().image.normal.ShowOn(incoming_view());
}

void CImageTransition::Start() {
  if (IsRunning()) {
    animation_.Stop();
    Finish();
  }
  effect_ = next_effect_;
  home_x_ = incoming_view().GetX();
  full_width_ = incoming_view().GetWidth();
  incoming_view().SetDrawImage(true);
  outgoing_view().SetDrawImage(true);
  AnimationProgress(0, 0);  // Or the next repaint would show the end before the beginning.
  animation_.Start();
}

void CImageTransition::ApplyAttributes(AttributeList attributes) {
  CLayeredImage::ApplyAttributes(attributes);
  const ImageSource& picture = style().image.normal;
  if (picture.ShowOn(incoming_view())) picture.LoadInto(outgoing_view());
  outgoing_view().SetDrawImage(false);
}

void CImageTransition::UpdateAppearance() {
  if (GetState() != ControlState::Disabled && !IsHovered()) {
    style().image.normal.ShowOn(incoming_view());
  }
}

void CImageTransition::Click(const PointerEvent&) {
  if (IsActive() && GetActionId()) Report({.code = ControlEvent::Activate});
}

void CImageTransition::AnimationProgress(uint32_t, double eased) {
  if (effect_ == Effect::Grow) {
    outgoing_view().SetOpacity(0);
    incoming_view().SetWidth(Interpolate(0, full_width_, eased));
  } else {
    const int faded = Interpolate(0, gfx::kOpaque, eased);
    outgoing_view().SetOpacity(static_cast<uint8_t>(gfx::kOpaque - faded));
    incoming_view().SetX(Interpolate(home_x_ + full_width_, home_x_, eased));
  }
}

void CImageTransition::AnimationFinished(uint32_t) { Finish(); }

void CImageTransition::Finish() {
  AnimationProgress(0, 1);
  outgoing_view().SetDrawImage(false);
}

}  // namespace toolkit
