#include "toolkit/controls/containers/scroll_view.h"

#include <algorithm>

#include "toolkit/core/loop/application.h"
#include "toolkit/core/view/frame_buffer.h"

namespace toolkit {
namespace {

constexpr int kThumbFromRight = 10;
// What a step of the wheel scrolls, in design pixels: about a row of a list.
constexpr int kWheelStep = 24;
constexpr int kThumbWidth = 3;

}  // namespace

CScrollView::CScrollView(CView& parent, Axes axes)
    : CViewDelegate(parent), scroller_(nullptr, axes), thumb_view_(CView::Create(view())) {
  // It draws nothing itself, so it needs no picture: the thumb is a view of its own.
  view().SetHasContent(false);
  view().SetClipChildren(true);
  view().SetHitTestable(true);
  thumb_view_.SetVisible(false);
  thumb_view_.SetBackgroundColor(gfx::kWhite);
  thumb_view_.SetWidth(kThumbWidth);
}

void CScrollView::SetContentView(CView& content) {
  content_ = &content;
  scroller_.SetView(&content);
  thumb_view_.BringToFront();
  content.AddListener(ViewChange::Y | ViewChange::Width | ViewChange::Height,
                      [self = WeakRef{this}] {
                        if (self) self->UpdateScrollRange();
                      });
  UpdateScrollRange();
}

void CScrollView::UpdateScrollRange() {
  if (!content_) return;
  MotionLimits& limits = scroller_.limits();
  const Limits x{view().GetWidth() - content_->GetWidth(), 0};
  const Limits y{view().GetHeight() - content_->GetHeight(), 0};
  // Content that has shrunk must not stay scrolled past its end.
  const bool narrower = x.minimum > limits.x.minimum;
  const bool shorter = y.minimum > limits.y.minimum;
  limits.x = x;
  limits.y = y;
  if (narrower && content_->GetX() < 0) content_->SetX(x.Apply(content_->GetX()));
  if (shorter && content_->GetY() < 0) content_->SetY(y.Apply(content_->GetY()));
  PlaceThumb();
}

std::optional<Extent> CScrollView::GetThumb() const {
  if (!content_ || scroller_.limits().axes != Axes::Vertical) return std::nullopt;
  const int viewport = view().GetHeight();
  const int content = content_->GetHeight();
  if (content <= viewport || viewport <= 0) return std::nullopt;

  // Rounded up, so never 0.
  const int length = viewport - (content - viewport) * viewport / content;
  const int top = std::min(-(content_->GetY() * viewport / content), viewport - length);
  return Extent{top, top + length};
}

void CScrollView::PlaceThumb() {
  const auto thumb = GetThumb();
  if (thumb_view_.IsVisible() != thumb.has_value()) thumb_view_.SetVisible(thumb.has_value());
  if (!thumb) return;
  const gfx::IntPoint position{view().GetWidth() - kThumbFromRight, thumb->start};
  if (position != gfx::IntPoint{thumb_view_.GetX(), thumb_view_.GetY()}) {
    thumb_view_.SetPosition(position.x, position.y);
  }
  if (thumb_view_.GetHeight() != thumb->length()) thumb_view_.SetHeight(thumb->length());
}

// By the pointer itself: a press that came up from a row has that row's coordinates.
bool CScrollView::IsPointerOnThumb() const {
  const CApplication& application = GetApplication();
  const gfx::IntRect hot_spot = thumb_view_.GetBounds().Offset(1, 1);
  return thumb_view_.IsVisible() &&
         hot_spot.Contains(application.pointer_x(), application.pointer_y());
}

void CScrollView::PointerDown(const PointerEvent&) {
  scroller_.drag().SetProportionalVertical(IsPointerOnThumb());
  scroller_.Press();
}

void CScrollView::PointerUp(const PointerEvent& event) {
  // The release of a child's own drag also comes by here.
  if (scroller_.drag().IsDragging()) scroller_.Release();
  CViewDelegate::PointerUp(event);
}

// Only content that is longer than the view scrolls; at its ends the step is used up all the same,
// so that it does not move the focus elsewhere.
bool CScrollView::WheelTurned(bool up) {
  if (!content_ || scroller_.limits().axes != Axes::Vertical) return false;
  if (content_->GetHeight() <= view().GetHeight()) return false;
  scroller_.StopFling();
  const int step = ScaleY(kWheelStep);
  content_->SetY(scroller_.limits().y.Apply(content_->GetY() + (up ? step : -step)));
  return true;
}

void CScrollView::Notify(NotifyCode code) {
  if (NavigationKeyOf(code) || code == NotifyCode::OrderChanged ||
      code == NotifyCode::ShowFocused || code == NotifyCode::FocusEntered ||
      code == NotifyCode::FocusLeft) {
    view().NotifyAncestor(code);
  }
}

}  // namespace toolkit
