#include "toolkit/core/input/pointer_dispatcher.h"

#include "toolkit/core/loop/application.h"
#include "toolkit/core/view/view_delegate.h"

namespace toolkit {
namespace {

// How far from its press a release may lie, along each axis, and still make a click.
constexpr int kClickTolerance = 20;

PointerEvent EventFor(const CView& view, int x, int y, const Ref<CView>& hit) {
  return {x - view.GetScreenX(), y - view.GetScreenY(), hit.get()};
}

}  // namespace

CPointerDispatcher& GetPointerDispatcher() {
  // The one pointer dispatcher, made on first use and reached only through this function.
  static CPointerDispatcher dispatcher;
  return dispatcher;
}

CPointerDispatcher::CPointerDispatcher() { GetApplication().pointer_handlers().Add(*this); }

void CPointerDispatcher::Move(int x, int y) {
  if (!root_) return;
  press_.reset();
  const Ref<CView> hit = HitTest(x, y);
  if (hovered_ && hit != hovered_) {
    CView* left = std::exchange(hovered_, nullptr);
    left->OnPointerLeave(EventFor(*left, x, y, hit));
  }

  if (captured_) {
    captured_->OnCapturedMove(EventFor(*captured_, x, y, hit));
  } else if (IsInTree(hit)) {
    hovered_ = hit.get();
    hit->OnPointerEnter(EventFor(*hit, x, y, hit));
  }
}

void CPointerDispatcher::LeftDown(int x, int y) {
  const Ref<CView> hit = HitTest(x, y);
  if (!hit) return;
  captured_ = hit.get();
  press_ = {x, y};
  hit->OnPointerDown(EventFor(*hit, x, y, hit));
}

void CPointerDispatcher::LeftUp(int x, int y) {
  ReleaseCaptured(x, y, IsNearPress(x, y));
  press_.reset();
}

void CPointerDispatcher::CancelPress() { ReleaseCaptured(0, 0, /*clicked=*/false); }

// Any of the events may take the pressed view out of the tree, which ends the sequence.
void CPointerDispatcher::ReleaseCaptured(int x, int y, bool clicked) {
  const Ref<CView> pressed = std::exchange(captured_, nullptr);
  if (!pressed) return;
  const Ref<CView> hit = HitTest(x, y);
  CView* focused = focus_manager_.Query(FocusQuery::Focused);
  const bool focus_is_elsewhere = focused && pressed != focused;

  if (focus_is_elsewhere && hit) focused->OnPointerUpElsewhere(EventFor(*hit, x, y, hit));
  if (IsInTree(pressed)) pressed->OnPointerUp(EventFor(*pressed, x, y, hit));
  if (!clicked) return;

  if (focus_is_elsewhere) focus_manager_.SetFocus(pressed.get());
  if (IsInTree(pressed)) pressed->OnClick(EventFor(*pressed, x, y, hit));
}

// Views have no use for the right button, but it holds the pointer as the left one does.
void CPointerDispatcher::RightDown(int x, int y) {
  if (CView* hit = HitTest(x, y)) captured_ = hit;
}

void CPointerDispatcher::RightUp(int /*x*/, int /*y*/) { captured_ = nullptr; }

void CPointerDispatcher::Aux(int x, int y) {
  if (const Ref<CView> hit = HitTest(x, y)) hit->OnAuxButton(EventFor(*hit, x, y, hit));
}

void CPointerDispatcher::Forget(const CView& view) {
  if (hovered_ == &view) hovered_ = nullptr;
  if (captured_ == &view) captured_ = nullptr;
  focus_manager_.Forget(view);
}

// A window that a popup covers keeps still: only what the keyboard can reach scrolls.
bool CPointerDispatcher::Wheel(int x, int y, bool up) {
  const CView* focused = focus_manager_.Query(FocusQuery::Focused);
  for (CView* view = HitTest(x, y); view; view = view->GetParent()) {
    if (focused && focused->IsWithin(*view)) return false;
    CViewDelegate* delegate = view->GetDelegate();
    if (delegate && focus_manager_.HoldsFocusable(*view) && delegate->WheelTurned(up)) return true;
  }
  return false;
}

CView* CPointerDispatcher::HitTest(int x, int y) const {
  return root_ ? root_->HitTest(x, y, HitMode::HitTestable) : nullptr;
}

bool CPointerDispatcher::IsInTree(const Ref<CView>& view) const {
  return view && root_ && view->IsWithin(*root_);
}

bool CPointerDispatcher::IsNearPress(int x, int y) const {
  const auto within = [](int distance) {
    return distance >= -kClickTolerance && distance <= kClickTolerance;
  };
  return press_ && within(x - press_->x) && within(y - press_->y);
}

}  // namespace toolkit
