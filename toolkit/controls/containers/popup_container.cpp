/*
 * Glides a popup to a new position and keeps its focus going round its children. MoveTo notes both
 * end points and starts move_, whose progress sets the position; other animation ids go on to the
 * page class. Notify takes the place of the page's navigation rules: arrows and Tab circle, and
 * nothing is passed to an ancestor.
 */
#include "toolkit/controls/containers/popup_container.h"

namespace toolkit {
namespace {

constexpr CAnimation::Timing kMoveTiming{.duration_ms = 400, .easing = EaseInCubic};

}  // namespace

CPopupContainer::CPopupContainer(CView& parent)
    : CPageContainer(parent), move_(*this, kMoveTiming, kMoveAnimation) {}

void CPopupContainer::MoveTo(gfx::IntPoint position) {
  move_from_ = {view().GetX(), view().GetY()};
  move_to_ = position;
  move_.Start();
}

void CPopupContainer::AnimationProgress(uint32_t id, double eased) {
  if (id != kMoveAnimation) return CPageContainer::AnimationProgress(id, eased);
  view().SetPosition(Interpolate(move_from_.x, move_to_.x, eased),
                     Interpolate(move_from_.y, move_to_.y, eased));
}

void CPopupContainer::Notify(NotifyCode code) {
  switch (code) {
    case NotifyCode::Left:
    case NotifyCode::Up: Circle(Direction::Backward); break;
    case NotifyCode::Right:
    case NotifyCode::Down:
    case NotifyCode::Tab: Circle(Direction::Forward); break;
    case NotifyCode::FocusEntered:
      LinkFocus();
      view().UpdateLinkMark();
      break;
    default: break;
  }
}

void CPopupContainer::Circle(Direction direction) {
  // Without a focus link there is no child to step from, so the key is dropped.
  if (view().GetFocusLink()) StepFocus(direction, /*wrap=*/true);
}

}  // namespace toolkit
