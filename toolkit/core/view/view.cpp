// CView's life, its place in the tree, and its listeners.
#include "toolkit/core/view/view.h"

#include <algorithm>

#include "toolkit/core/input/pointer_dispatcher.h"
#include "toolkit/core/loop/listener.h"
#include "toolkit/core/view/bitmap_cache.h"
#include "toolkit/core/view/compositor.h"
#include "toolkit/core/view/layout_manager.h"
#include "toolkit/core/view/view_delegate.h"

namespace toolkit {

CView::CView() = default;

CView::~CView() {
  layout_ = nullptr;
  SetDelegate(nullptr);
  while (CView* child = first_child_) {
    Unlink(*child);
    child->parent_ = nullptr;
    child->Release();
  }
  SetBlurBehind(false);
  GetPointerDispatcher().Forget(*this);
}

CView& CView::Create(CView& parent) {
  const Ref<CView> view = CreateRoot();
  view->foreground_ = parent.foreground_;
  return parent.AddChild(*view);
}

Ref<CView> CView::CreateRoot() { return new CView; }

bool CView::IsWithin(const CView& ancestor) const {
  for (const CView* view = this; view; view = view->parent_) {
    if (view == &ancestor) return true;
  }
  return false;
}

CView& CView::AddChild(CView& child) {
  child.AddRef();
  if (child.parent_) child.parent_->DetachChild(child);
  Link(child, nullptr);
  child.SetParent(this);
  child.InvalidateSubtree();
  return child;
}

void CView::NotifyChildAdded(CView& child) {
  if (const Ref<CLayoutManager> layout = layout_) layout->ChildAdded(*this, child);
}

void CView::RemoveChild(CView& child) {
  if (child.parent_ != this) return;
  child.ForgetSubtree();
  DetachChild(child);
}

void CView::RemoveFromParent() {
  if (parent_) parent_->RemoveChild(*this);
}

void CView::DetachChild(CView& child) {
  child.InvalidateSubtree();
  Unlink(child);
  child.parent_ = nullptr;
  child.origin_ = nullptr;
  if (const Ref<CLayoutManager> layout = layout_) layout->ChildRemoved(*this, child);
  child.Release();
}

void CView::ForgetSubtree() {
  GetPointerDispatcher().Forget(*this);
  for (CView& child : Children()) child.ForgetSubtree();
}

void CView::SetParent(CView* parent) {
  parent_ = parent;
  const bool use_child_origin = parent->child_origin_ && !origin_ && !ignore_child_origin_;
  SetOrigin(use_child_origin ? parent->child_origin_.get() : parent);
}

void CView::BringChildToFront(CView& child) { Restack(child, nullptr); }

void CView::SendChildToBack(CView& child) { Restack(child, first_child_); }

void CView::BringToFront() {
  if (parent_) parent_->BringChildToFront(*this);
  NotifyListeners(ViewChange::X | ViewChange::Changed);
}

void CView::SendToBack() {
  if (parent_) parent_->SendChildToBack(*this);
}

void CView::ReorderChildren(std::span<CView* const> order) {
  // An entry may name a view that is gone, so it is only ever compared.
  CView* unplaced = first_child_;
  for (const CView* wanted : order) {
    CView* child = unplaced;
    while (child && child != wanted) child = child->next_sibling_;
    if (!child) continue;
    Restack(*child, unplaced);
    unplaced = child->next_sibling_;
  }
}

// Puts the child directly below `before`, or on top when that is null.
void CView::Restack(CView& child, CView* before) {
  if (child.parent_ != this || &child == before || child.next_sibling_ == before) return;
  Unlink(child);
  Link(child, before);
  child.InvalidateSubtree();
}

void CView::Link(CView& child, CView* before) {
  CView*& after = before ? before->previous_sibling_ : last_child_;
  child.previous_sibling_ = after;
  child.next_sibling_ = before;
  (after ? after->next_sibling_ : first_child_) = &child;
  after = &child;
}

void CView::Unlink(CView& child) {
  CView* previous = std::exchange(child.previous_sibling_, nullptr);
  CView* next = std::exchange(child.next_sibling_, nullptr);
  (previous ? previous->next_sibling_ : first_child_) = next;
  (next ? next->previous_sibling_ : last_child_) = previous;
}

void CView::SetDelegate(Ref<CViewDelegate> delegate) {
  const Ref<CViewDelegate> former = std::exchange(delegate_, std::move(delegate));
  // A delegate that ends here keeps its view through its destructor.
  if (former && former->ref_count() > 1) former->SetView(nullptr);
  if (delegate_) delegate_->SetView(this);
}

CView* CView::FindById(int64_t id) {
  if (id_ == id) return this;
  for (CView& child : Children()) {
    if (CView* found = child.FindById(id)) return found;
  }
  return nullptr;
}

CListener& CView::AddListener(Ref<CListener> listener, ViewChange changes) {
  listeners_.push_back({std::move(listener), changes});
  return *listeners_.back().listener;
}

CListener& CView::AddListener(ViewChange changes, std::function<void()> action) {
  return AddListener(MakeRef<CListener>(std::move(action)), changes);
}

void CView::RemoveListener(const CListener& listener) {
  const auto found = std::find_if(listeners_.begin(), listeners_.end(),
                                  [&](const auto& entry) { return entry.listener == &listener; });
  if (found != listeners_.end()) listeners_.erase(found);
}

void CView::NotifyListeners(ViewChange changes) {
  for (const Subscription& entry : listeners_) {
    if (HasFlag(entry.changes, changes)) entry.listener->Post();
  }
}

}  // namespace toolkit
