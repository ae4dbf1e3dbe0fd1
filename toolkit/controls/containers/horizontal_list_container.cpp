/*
 * Lays its children out in one row and moves the focus along it. Arrows reach StepFocus either
 * through KeyPress or as Left and Right notifications from a child. It looks beside the linked
 * child, wraps unless no_wrap_ is set, scrolls the target into view and then focuses it.
 * Notifications without a case of their own go on to the ancestor.
 */
#include "toolkit/controls/containers/horizontal_list_container.h"

#include "toolkit/controls/layouts/linear_layout.h"

namespace toolkit {
namespace {

constexpr Orientation kAxis = Orientation::Horizontal;

}  // namespace

CHorizontalListContainer::CHorizontalListContainer(CView& parent)
    : CScrollingContainer(parent, Axes::Both),
      layout_(InstallLayout<CLinearLayout>(content_view())) {
  SetClassId(kClassId);
  layout_.SetVertical(false);
  content_view().SetFitBoth(true);
  content_view().SetFitWidth(true);
}

void CHorizontalListContainer::ApplyAttributes(AttributeList attributes) {
  CScrollingContainer::ApplyAttributes(attributes);
  for (const Attribute& attribute : attributes) {
    if (attribute.id() == Attr::ActivateChildOnFocus) activate_on_focus_ = attribute.flag();
    if (attribute.id() == Attr::NoWrap) no_wrap_ = attribute.flag();
  }
  layout_.SetStartOffset(GetStartOffset(kAxis));
  layout_.SetSpacing(GetSpacing(kAxis));
  content_view().Relayout();
}

bool CHorizontalListContainer::KeyPress(KeyAction action) {
  if (const auto direction = DirectionOf(action)) return StepFocus(*direction);
  if (action == KeyAction::Home) return FocusOrderEnd(kAxis, Direction::Backward);
  if (action == KeyAction::End) return FocusOrderEnd(kAxis, Direction::Forward);
  return false;
}

bool CHorizontalListContainer::StepFocus(Direction direction) {
  WeakRef<CView> target = FindFocusableBesideLink(view(), direction);
  // Without wrapping, the ancestor hears only of a step off the front; a step off the back just
  // returns false, so KeyPress leaves that key untaken.
  if (!target && no_wrap_) {
    if (direction == Direction::Backward) view().NotifyAncestor(NotifyCode::Left);
    return false;
  }
  if (!target) {
    target = FindFocusableChild(content_view(), direction);
    // A wrap going forward lands at the front, so the target is revealed as if by a backward step.
    direction = Opposite(direction);
  }
  if (!target) return false;

  Reveal(*target, kAxis, direction);
  const bool activate = activate_on_focus_;  // The owner may free this list when the focus moves.
  MoveFocusTo(target);
  // The weak reference is tested again, since moving the focus may have destroyed the target.
  if (activate && target) target->OnKey(KeyAction::Enter);
  return true;
}

void CHorizontalListContainer::Notify(NotifyCode code) {
  switch (code) {
    case NotifyCode::Left: StepFocus(Direction::Backward); break;
    case NotifyCode::Right: StepFocus(Direction::Forward); break;
    case NotifyCode::FocusEntered:
      LinkFocus();
      view().UpdateLinkMark();
      break;
    default: view().NotifyAncestor(code);
  }
}

}  // namespace toolkit
