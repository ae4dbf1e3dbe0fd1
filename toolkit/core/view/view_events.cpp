// How CView hands events and notifications to delegates, and finds views for the focus.
#include "toolkit/core/view/view.h"
#include "toolkit/core/view/view_delegate.h"

namespace toolkit {

void CView::OnPointerDown(const PointerEvent& event) { Bubble(&CViewDelegate::PointerDown, event); }

void CView::OnPointerUp(const PointerEvent& event) { Bubble(&CViewDelegate::PointerUp, event); }

void CView::OnPointerUpElsewhere(const PointerEvent& event) {
  Bubble(&CViewDelegate::PointerUpElsewhere, event);
}

void CView::OnPointerEnter(const PointerEvent& event) {
  Bubble(&CViewDelegate::PointerEnter, event);
}

void CView::OnPointerLeave(const PointerEvent& event) {
  Bubble(&CViewDelegate::PointerLeave, event);
}

void CView::OnClick(const PointerEvent& event) { Deliver(&CViewDelegate::Click, event); }

void CView::OnAuxButton(const PointerEvent& event) { Deliver(&CViewDelegate::AuxButton, event); }

void CView::OnCapturedMove(const PointerEvent& event) {
  Deliver(&CViewDelegate::CapturedMove, event);
}

void CView::Deliver(PointerHook hook, const PointerEvent& event) {
  if (delegate_) WhileAlive([&] { (*delegate_.*hook)(event); });
}

void CView::Bubble(PointerHook hook, const PointerEvent& event) {
  if (CView* view = delegate_ ? this : GetDelegateAncestor()) view->Deliver(hook, event);
}

bool CView::OnKey(KeyAction action) {
  return delegate_ && WhileAlive([&] { return delegate_->KeyPress(action); });
}

void CView::OnFocusGained() {
  if (delegate_) WhileAlive([&] { delegate_->FocusGained(); });
}

void CView::OnFocusLost() {
  if (delegate_) WhileAlive([&] { delegate_->FocusLost(); });
}

void CView::OnTimer(uint32_t id) {
  if (delegate_) WhileAlive([&] { delegate_->Timer(id); });
}

void CView::Notify(NotifyCode code) {
  if (delegate_) WhileAlive([&] { delegate_->Notify(code); });
}

void CView::NotifyAncestor(NotifyCode code) {
  if (CView* ancestor = GetDelegateAncestor()) ancestor->Notify(code);
}

void CView::NotifySubtree(NotifyCode code) {
  const Ref<CView> self{this};
  Notify(code);
  for (Ref<CView> child = first_child_; child; child = child->next_sibling_) {
    child->NotifySubtree(code);
  }
}

CView* CView::GetDelegateAncestor() const {
  CView* ancestor = parent_;
  while (ancestor && !ancestor->delegate_) ancestor = ancestor->parent_;
  return ancestor;
}

CView* CView::FindNextFocusable(CView* start) {
  return FindFocusable(start, &CView::next_sibling_, &CView::first_child_);
}

CView* CView::FindPrevFocusable(CView* start) {
  return FindFocusable(start, &CView::previous_sibling_, &CView::last_child_);
}

CView* CView::FindFocusable(CView* start, CView* CView::* sibling, CView* CView::* child) {
  for (CView* view = start; view; view = view->*sibling) {
    if (!view->visible_) continue;
    if (view->delegate_ && view->focusable_ && view->enabled_) return view;
    if (CView* found = FindFocusable(view->focus_link_, sibling, child)) return found;
    if (CView* found = FindFocusable(view->*child, sibling, child)) return found;
  }
  return nullptr;
}

// A link to the view itself or to an ancestor would send every search round in a circle.
void CView::SetFocusLink(CView* view) {
  if (!view || !IsWithin(*view)) focus_link_ = view;
}

void CView::UpdateLinkMark() {
  if (!link_mark_enabled_) return;
  if (CView* former = marked_view_) {
    marked_view_ = nullptr;
    former->ChangeLinkMark(false);
  }
  CView* end = focus_link_;
  if (!end) return;
  while (end->focus_link_) end = end->focus_link_;
  marked_view_ = end;
  end->ChangeLinkMark(true);
}

void CView::ChangeLinkMark(bool on) {
  link_mark_ = on;
  if (delegate_) delegate_->LinkMarkChanged();
}

}  // namespace toolkit
