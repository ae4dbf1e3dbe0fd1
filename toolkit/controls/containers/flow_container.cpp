/*
 * Passes its size and the scaled spacing on to a flow layout, and turns the places of the children
 * into a focus order when a drag ends. Keys move the focus along that order, whether they arrive
 * through KeyPress or as notifications from a child, which Notify turns back into keys.
 */
#include "toolkit/controls/containers/flow_container.h"

#include <algorithm>

#include "toolkit/controls/layouts/flow_layout.h"
#include "toolkit/controls/navigation.h"
#include "toolkit/core/loop/application.h"
#include "toolkit/core/view/frame_buffer.h"

namespace toolkit {

CFlowContainer::CFlowContainer(CView& parent)
    : CControlBase(parent),
      content_view_(CView::Create(inner_view())),
      layout_(InstallLayout<CFlowLayout>(content_view_)) {
  view().SetHasContent(false);
}

void CFlowContainer::ApplyAttributes(AttributeList attributes) {
  CControlBase::ApplyAttributes(attributes);
  const LayoutParameters& parameters = style().layout;
  layout_.SetLeft(ScaleX(parameters.left));
  layout_.SetTop(ScaleY(parameters.top));
  layout_.SetHSpacing(ScaleX(parameters.column_spacing));
  layout_.SetVSpacing(ScaleY(parameters.row_spacing));
  content_view_.Relayout();
}

void CFlowContainer::WidthChanged() {
  CControlBase::WidthChanged();
  content_view_.SetWidth(inner_view().GetWidth());
}

void CFlowContainer::HeightChanged() {
  CControlBase::HeightChanged();
  content_view_.SetHeight(inner_view().GetHeight());
}

// The focus order runs from left to right, and so down each column.
void CFlowContainer::PointerUp(const PointerEvent&) {
  // The drop comes first, so that the order is read with the dragged child in its new place.
  layout_.Drop(content_view_);
  std::vector<CView*> order = layout_.OrderWithin(content_view_);
  std::sort(order.begin(), order.end(), [](const CView* left, const CView* right) {
    // Pairs compare x first and y only for equal x: children at (0,0), (100,0) and (0,40) come out
    // as (0,0), (0,40), (100,0).
    return std::pair{left->GetX(), left->GetY()} < std::pair{right->GetX(), right->GetY()};
  });
  MoveInFocusOrder(order);
}

bool CFlowContainer::KeyPress(KeyAction action) {
  if (const auto direction = DirectionOf(action)) {
    const bool forward = direction == Direction::Forward;
    return MoveFocusTo(QueryFocusOrder(forward ? FocusQuery::Next : FocusQuery::Previous));
  }
  if (action == KeyAction::End) return MoveFocusTo(QueryFocusOrder(FocusQuery::LastEnabled));
  if (action != KeyAction::Home) return false;
  GetApplication().BroadcastFocusFirst();
  return true;
}

// Controls consume the navigation keys, and send them here as notifications.
void CFlowContainer::Notify(NotifyCode code) {
  if (const auto key = NavigationKeyOf(code)) {
    // The result is dropped, so a navigation notification ends here even if the focus did not
    // move.
    KeyPress(*key);
  } else {
    CControlBase::Notify(code);
  }
}

}  // namespace toolkit
