/*
 * Lets the user drag items into a new order and reports the bound ids rearranged to match. SetData
 * binds the ids, and NumberItems hands the unclaimed ones to items that have none. A release drops
 * the item in the layout, brings the focus order into line and reports the result of
 * OrderAfterDrop. The content view takes its length from the layout's extent and its other side
 * from the inner view.
 */
#include "toolkit/controls/containers/reorder_list_container.h"

#include <algorithm>

#include "toolkit/controls/containers/scroll_view.h"
#include "toolkit/controls/layouts/ordered_layout.h"

namespace toolkit {
namespace {

// Empty for a view without a control and for a control without an id; neither matches any id in
// the comparisons below.
std::optional<uint16_t> ItemIdOf(const CView* item) {
  const CControlBase* control = CControlBase::Of(item);
  return control ? control->GetItemId() : std::nullopt;
}

}  // namespace

CReorderListContainer::CReorderListContainer(CView& parent)
    : CScrollingContainer(parent, Axes::Both),
      layout_(InstallLayout<COrderedLayout>(content_view())) {
  content_view().AddListener(ViewChange::Y | ViewChange::Changed, [self = WeakRef{this}] {
    if (self) self->FitContentToItems();
  });
}

void CReorderListContainer::ApplyAttributes(AttributeList attributes) {
  CScrollingContainer::ApplyAttributes(attributes);
  if (const Orientation axis = GetOrientation(); axis != Orientation::None) {
    layout_.SetVertical(axis == Orientation::Vertical);
    layout_.SetStartOffset(GetStartOffset(axis));
    layout_.SetSpacing(GetSpacing(axis));
  }
  content_view().Relayout();
  // Both handlers depend on the orientation and cross_extra, which the attributes may have
  // changed.
  WidthChanged();
  HeightChanged();
}

void CReorderListContainer::Relayout() {
  content_view().Relayout();
  FitContentToItems();
  SetScrollPosition(0, 0);
}

// ---- Size ----

void CReorderListContainer::WidthChanged() {
  CWidget::WidthChanged();
  if (GetOrientation() == Orientation::Vertical) {
    inner_view().SetWidth(inner_view().GetWidth() + style().layout.cross_extra);
  }
  scroll_view().view().SetWidth(inner_view().GetWidth());
  FitContentToItems();
}

void CReorderListContainer::HeightChanged() {
  CWidget::HeightChanged();
  if (GetOrientation() == Orientation::Horizontal) {
    inner_view().SetHeight(inner_view().GetHeight() + style().layout.cross_extra);
  }
  scroll_view().view().SetHeight(inner_view().GetHeight());
  FitContentToItems();
}

void CReorderListContainer::FitContentToItems() {
  const Orientation axis = GetOrientation();
  const int width = axis == Orientation::Horizontal ? layout_.extent() : inner_view().GetWidth();
  const int height = axis == Orientation::Vertical ? layout_.extent() : inner_view().GetHeight();
  // This also runs from the content view's own change listener, where setting an equal size could
  // set the listener off again.
  if (content_view().GetWidth() != width) content_view().SetWidth(width);
  if (content_view().GetHeight() != height) content_view().SetHeight(height);
}

// ---- The order ----

void CReorderListContainer::SetData(Value value) {
  CScrollingContainer::SetData(std::move(value));
  NumberItems();
}

void CReorderListContainer::NumberItems() {
  if (!GetData().ids()) return;
  // The first pass strikes out the ids that items already hold, one entry for each item; the
  // second deals out the rest in layout order. With ids 5, 7 and 9 and three items, one of them
  // holding 7, the other two get 5 and 9. Items beyond the supply stay without an id.
  IdList unclaimed = *GetData().ids();
  const std::vector<CView*> items = layout_.OrderWithin(content_view());
  for (const CView* item : items) {
    const auto claimed = std::find(unclaimed.begin(), unclaimed.end(), ItemIdOf(item));
    if (claimed != unclaimed.end()) unclaimed.erase(claimed);
  }
  auto next = unclaimed.begin();
  for (const CView* item : items) {
    CControlBase* control = CControlBase::Of(item);
    if (control && !control->GetItemId() && next != unclaimed.end()) control->SetItemId(*next++);
  }
}

// The items' ids trade the places that they hold in the bound order; all other ids keep theirs.
IdList CReorderListContainer::OrderAfterDrop() const {
  if (!GetData().ids()) return {};
  // With 1, 2, 3, 4 bound and items laid out as 4, 2, the places of 2 and 4 are held and shown is
  // 4, 2, so the result is 1, 4, 3, 2.
  IdList order = *GetData().ids();
  std::vector<bool> held(order.size());
  IdList shown;
  for (const CView* item : layout_.OrderWithin(content_view())) {
    for (size_t place = 0; place < order.size(); ++place) {
      // Skipping held places lets two items with equal ids claim two separate places.
      if (held[place] || order[place] != ItemIdOf(item)) continue;
      held[place] = true;
      shown.push_back(order[place]);
      break;
    }
  }
  auto next = shown.begin();
  for (size_t place = 0; place < order.size(); ++place) {
    // Each held place added one entry to shown, so next cannot run past the end.
    if (held[place]) order[place] = *next++;
  }
  return order;
}

void CReorderListContainer::PointerUp(const PointerEvent&) {
  if (!content_view().GetFirstChild()) return;
  NumberItems();  // The items may have been built after the value was bound.
  // Must follow the numbering, which deals out ids in the layout order that this call changes.
  layout_.Drop(content_view());
  MoveInFocusOrder(layout_.OrderWithin(content_view()));
  if (!GetActionId()) return;
  const IdList order = OrderAfterDrop();
  Report({.code = ControlEvent::Activate, .order = order});
}

// ---- Keys ----

bool CReorderListContainer::KeyPress(KeyAction action) {
  if (action == KeyAction::Home) return FocusOrderEnd(GetOrientation(), Direction::Backward);
  if (action == KeyAction::End) return FocusOrderEnd(GetOrientation(), Direction::Forward);
  const auto direction = DirectionOf(action);
  if (direction) StepFocus(*direction);
  // Counts as taken even at an end, as StepFocus has then told the ancestor itself.
  return direction.has_value();
}

void CReorderListContainer::StepFocus(Direction direction) {
  if (CView* target = FindFocusableBesideLink(view(), direction)) {
    Reveal(*target, GetOrientation(), direction);
    MoveFocusTo(target);
  } else {
    // Stepping off either end is told as Up or Down, for a row as well as a column.
    view().NotifyAncestor(direction == Direction::Backward ? NotifyCode::Up : NotifyCode::Down);
  }
}

// A column takes the keys that go up and down, anything else Left and Right.
bool CReorderListContainer::HandlesKey(KeyAction action) const {
  const bool sideways = action == KeyAction::Left || action == KeyAction::Right;
  if (GetOrientation() != Orientation::Vertical) return sideways;
  return !sideways && action != KeyAction::Tab;
}

void CReorderListContainer::Notify(NotifyCode code) {
  if (const auto key = NavigationKeyOf(code); key && HandlesKey(*key)) {
    KeyPress(*key);
  } else if (code == NotifyCode::FocusEntered) {
    LinkFocus();
    view().UpdateLinkMark();
  } else if (code != NotifyCode::FocusLeft) {
    view().NotifyAncestor(code);
  }
}

}  // namespace toolkit
