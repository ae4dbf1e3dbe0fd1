#include "toolkit/controls/containers/sliding_panel_container.h"

#include "toolkit/controls/navigation.h"
#include "toolkit/core/loop/application.h"
#include "toolkit/core/view/frame_buffer.h"

namespace toolkit {
namespace {

constexpr int kCornerSize = 20;
constexpr CAnimation::Timing kSlideTiming{.duration_ms = 700, .easing = EaseInCubic};

}  // namespace

CSlidingPanelContainer::CSlidingPanelContainer(CView& parent)
    : CControlBase(parent),
      content_(CView::Create(inner_view())),
      layout_(MakeRef<CLinearLayout>()),
      slide_(*this, kSlideTiming) {
  layout_->SetVertical(false);
  content_.SetLayout(layout_);
  content_.SetVisible(false);
}

void CSlidingPanelContainer::ApplyAttributes(AttributeList attributes) {
  CControlBase::ApplyAttributes(attributes);
  const LayoutParameters& design = style().layout;
  const bool vertical = design.orientation == Orientation::Vertical;
  if (vertical || design.orientation == Orientation::Horizontal) {
    const auto scale = vertical ? ScaleY : ScaleX;
    layout_->SetVertical(vertical);
    layout_->SetStartOffset(scale(design.list_offset));
    layout_->SetSpacing(scale(design.list_spacing));
  }
  style().image.normal.ShowOn(content_);
  content_.Relayout();
}

void CSlidingPanelContainer::PointerEnter(const PointerEvent& event) {
  if (slide_.IsRunning() || open_) return;
  if (event.x < view().GetWidth() - kCornerSize || event.y > kCornerSize) return;
  if (!home_x_) home_x_ = view().GetX();
  Slide(/*open=*/true);
}

// The event may have been passed on by a child, so its own position says nothing.
void CSlidingPanelContainer::PointerLeave(const PointerEvent&) {
  if (open_ && !slide_.IsRunning() && GetApplication().pointer_x() < view().GetScreenX()) {
    Slide(/*open=*/false);
  }
}

bool CSlidingPanelContainer::KeyPress(KeyAction action) {
  if (action != KeyAction::Up && action != KeyAction::Down) return false;
  return MoveFocusTo(FindFocusableBesideLink(view(), *DirectionOf(action)));
}

void CSlidingPanelContainer::Notify(NotifyCode code) {
  switch (code) {
    case NotifyCode::Up: KeyPress(KeyAction::Up); return;
    case NotifyCode::Down: KeyPress(KeyAction::Down); return;
    case NotifyCode::FocusEntered: return LinkFocus();
    default: return view().NotifyAncestor(code);
  }
}

void CSlidingPanelContainer::WidthChanged() {
  CControlBase::WidthChanged();
  content_.SetWidth(inner_view().GetWidth());
}

void CSlidingPanelContainer::HeightChanged() {
  CControlBase::HeightChanged();
  content_.SetHeight(inner_view().GetHeight());
}

void CSlidingPanelContainer::Slide(bool open) {
  open_ = open;
  slide_.Start();
  for (CView& child : content_.Children()) GetApplication().BroadcastAddFocusable(&child, open);
}

void CSlidingPanelContainer::AnimationProgress(uint32_t, double eased) {
  const int away_x = *home_x_ + view().GetWidth();
  view().SetX(open_ ? Interpolate(away_x, *home_x_, eased) : Interpolate(*home_x_, away_x, eased));
  if (!content_.IsVisible()) content_.SetVisible(true);
}

// A closed panel waits at home, empty, for the pointer to touch its corner again.
void CSlidingPanelContainer::AnimationFinished(uint32_t) {
  view().SetX(*home_x_);
  if (open_) return;
  content_.SetVisible(false);
  GetFocusManager().EnsureFocus();
}

}  // namespace toolkit
