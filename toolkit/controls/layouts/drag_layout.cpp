#include "toolkit/controls/layouts/drag_layout.h"

#include <algorithm>

#include "toolkit/controls/control_base.h"

namespace toolkit {
namespace {

gfx::IntPoint PositionOf(const CView& view) { return {view.GetX(), view.GetY()}; }

int Along(Orientation axis, gfx::IntPoint point) {
  return axis == Orientation::Vertical ? point.y : point.x;
}

int LengthAlong(Orientation axis, const CView& view) {
  return axis == Orientation::Vertical ? view.GetHeight() : view.GetWidth();
}

}  // namespace

void CDragLayout::Layout(CView& view) { Arrange(view, VisibleOrder(view)); }

std::vector<CView*> CDragLayout::VisibleOrder(const CView& view) const {
  std::vector<CView*> children = OrderWithin(view);
  std::erase_if(children, [](const CView* child) { return !child->IsVisible(); });
  return children;
}

void CDragLayout::ChildAdded(CView& view, CView& child) {
  child.SetHitTestable(true);
  child.SetNoParentRefit(true);
  if (CControlBase* control = CControlBase::Of(&child)) control->SetDraggable(true);
  child.AddListener(ViewChange::X | ViewChange::Y,
                    [layout = WeakRef{this}, moved = WeakRef{&child}] {
                      if (layout && moved) layout->ChildMoved(*moved);
                    });
  COrderKeepingLayout::ChildAdded(view, child);
}

void CDragLayout::ChildRemoved(CView& view, CView& child) {
  if (dragged_ == &child) dragged_ = nullptr;
  child.SetNoParentRefit(false);
  if (CControlBase* control = CControlBase::Of(&child)) {
    control->drag_tracker().Stop();
    control->SetDraggable(false);
    child.SetHitTestable(control->IsResizable() || control->HasKineticScrolling());
  }
  COrderKeepingLayout::ChildRemoved(view, child);
}

void CDragLayout::Drop(CView& view) {
  if (dragged_) MoveChild(*dragged_, home_.x, home_.y);
  dragged_ = nullptr;
  ApplyOrder(view);
}

gfx::IntPoint CDragLayout::GetRestingPlace(const CView& child) const {
  return dragged_ == &child ? home_ : PositionOf(child);
}

void CDragLayout::Place(CView& child, gfx::IntPoint position) {
  if (dragged_ == &child) {
    home_ = position;
  } else {
    MoveChild(child, position.x, position.y);
  }
}

int CDragLayout::KeepWithin(int position, int length, int room, int margin) {
  return std::max(std::min(position, room - margin - length), margin);
}

void CDragLayout::ChildMoved(CView& child) {
  CView* view = child.GetParent();
  CControlBase* control = CControlBase::Of(&child);
  if (!view || view->GetLayout() != this || !control || !control->drag_tracker().IsDragging()) {
    return;
  }
  // The first call of a drag is for the press, which brings the child to the front.
  if (dragged_ != &child) {
    dragged_ = &child;
    home_ = last_position_ = PositionOf(child);
  }

  // Swapping only in the direction of the move keeps a child on the threshold from flickering.
  const int travel = Along(GetDragAxis(), PositionOf(child)) - Along(GetDragAxis(), last_position_);
  while (CView* partner = travel == 0 ? nullptr : FindSwapPartner(*view, child, travel > 0)) {
    SwapInOrder(child, *partner);
    view->Relayout();
  }
  last_position_ = Confine(*view, child, home_);
  MoveChild(child, last_position_.x, last_position_.y);
}

CView* CDragLayout::FindSwapPartner(const CView& view, const CView& child, bool forward) const {
  const std::vector<CView*> order = VisibleOrder(view);
  const auto own = std::find(order.begin(), order.end(), &child);
  if (own == order.end() || *own == (forward ? order.back() : order.front())) return nullptr;
  CView* neighbor = forward ? own[1] : own[-1];

  const Orientation axis = GetDragAxis();
  const int home = Along(axis, home_);
  const int start = Along(axis, PositionOf(child));
  const int length = LengthAlong(axis, child);
  const int other = Along(axis, PositionOf(*neighbor));
  const int other_middle = other + LengthAlong(axis, *neighbor) / 2;
  const bool passed =
      forward ? other > home && start >= home + length / 2 && start + length >= other_middle
              : other < home && start + length / 2 <= home && start <= other_middle;
  return passed ? neighbor : nullptr;
}

}  // namespace toolkit
