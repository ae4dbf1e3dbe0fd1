/*
 * Keeps a list of views, each with an enabled flag, and a pointer to the one that has the focus. A
 * key goes to that view and climbs through its parents until one of them takes it. SetFocus and
 * DropFocus tell the views about a change, while Forget is silent. The list and the focus are raw
 * pointers, so a view has to be forgotten before it dies.
 */
#include "toolkit/core/input/focus_manager.h"

#include <algorithm>
#include <iterator>

#include "platform/contains.h"
#include "toolkit/core/input/pointer_dispatcher.h"
#include "toolkit/core/loop/application.h"
#include "toolkit/core/view/compositor.h"

namespace toolkit {
namespace {

template <typename Iterator>
// NOLINTNEXTLINE(performance-unnecessary-value-param): iterators go by value.
CView* FirstEnabled(Iterator begin, Iterator end) {
  const auto found = std::find_if(begin, end, [](const auto& node) { return node.enabled; });
  return found == end ? nullptr : found->view;
}

}  // namespace

bool CFocusManager::HoldsFocusable(const CView& ancestor) const {
  return std::ranges::any_of(
      order_, [&ancestor](const Node& node) { return node.view && node.view->IsWithin(ancestor); });
}

CFocusManager& GetFocusManager() { return GetPointerDispatcher().focus_manager(); }

WeakRef<CView>& LastFocusedView() {
  // Outlives the focus order, which is cleared when a window changes.
  static WeakRef<CView> view;
  return view;
}

CFocusManager::CFocusManager() { GetApplication().key_handlers().Add(*this); }

bool CFocusManager::OnKey(KeyAction action) {
  if (!focused_) {
    CView* window = GetCompositor().window_view();
    return window && window->OnKey(action);
  }

  // The handler may close the view's own window; this reference keeps the view alive for the walk
  // up its parents.
  const Ref<CView> focused{focused_};
  CView* target = focused_;
  if (focused->GetPassKeysToNext()) {
    // The neighbour gets the key even when it is disabled. The last view in the order has no
    // neighbour and takes the key itself.
    if (const auto next = Find(focused_) + 1; next != order_.end()) target = next->view;
  }
  if (target->OnKey(action)) return true;

  for (Ref<CView> view = focused->GetParent(); view; view = view->GetParent()) {
    if (view->OnKey(action)) return true;
  }
  return false;
}

void CFocusManager::AddFocusable(CView* view, bool enabled) {
  if (!view) return;
  const auto node = Find(view);
  if (node == order_.end()) {
    order_.push_back({view, enabled});
  } else {
    order_[node - order_.cbegin()].enabled = enabled;
  }
}

void CFocusManager::Clear() {
  if (!GetApplication().IsQuitting()) DropFocus();
  // A view told of its loss may have set the focus again, and the order that it relied on is about
  // to go.
  focused_ = nullptr;
  order_.clear();
}

void CFocusManager::SetFocus(CView* view) {
  if (!IsEnabled(view)) return;
  const Ref<CView> keep{view};
  // With A focused, SetFocus(B) tells A first. If A's handler focuses C, the second drop takes it
  // from C; if the handler removed B, C keeps it. A view that already has the focus hears that it
  // lost it and then gained it.
  DropFocus();

  // Losing the focus may have opened a dialog, and so replaced the order or moved the focus.
  if (IsEnabled(view)) DropFocus();
  if (!IsEnabled(view)) return;
  focused_ = view;
  view->OnFocusGained();
}

void CFocusManager::FocusFirst() { SetFocus(Query(FocusQuery::FirstEnabled)); }

void CFocusManager::EnsureFocus() {
  // When no view is enabled, FocusFirst finds null and a disabled view keeps the focus.
  if (!IsEnabled(focused_)) FocusFirst();
}

void CFocusManager::KillFocus(CView* view) {
  if (view == focused_) DropFocus();
}

// The focus is gone before the view hears of it, so that it cannot be told a second time.
void CFocusManager::DropFocus() {
  if (CView* view = std::exchange(focused_, nullptr)) view->OnFocusLost();
}

CView* CFocusManager::Query(FocusQuery query) const {
  if (order_.empty()) return nullptr;
  switch (query) {
    case FocusQuery::Previous:
      // A reverse iterator points one place before its base, so the search starts just before the
      // focused view. It does not wrap around.
      return focused_ ? FirstEnabled(std::reverse_iterator{Find(focused_)}, order_.rend())
                      : nullptr;
    case FocusQuery::Next:
      return focused_ ? FirstEnabled(Find(focused_) + 1, order_.end()) : nullptr;
    case FocusQuery::First: return order_.front().view;
    case FocusQuery::Last: return order_.back().view;
    case FocusQuery::LastEnabled: return FirstEnabled(order_.rbegin(), order_.rend());
    case FocusQuery::FirstEnabled: return FirstEnabled(order_.begin(), order_.end());
    case FocusQuery::Focused: return focused_;
  }
  return nullptr;
}

// With the order A B C D and the views D, B the result is A D C B. Unknown and repeated views are
// left out of the run, so it has one node for each place filled below.
void CFocusManager::ReorderRun(std::span<CView* const> views) {
  Order run;
  for (size_t i = 0; i < views.size(); ++i) {
    const auto node = Find(views[i]);
    if (node != order_.end() && !Contains(views.first(i), views[i])) run.push_back(*node);
  }
  auto next = run.begin();
  for (Node& place : order_) {
    if (Contains(views, place.view)) place = *next++;
  }
}

void CFocusManager::InsertRunAfter(CView* after, std::span<CView* const> views) {
  if (Find(after) == order_.end()) return;
  for (CView* view : views) {
    if (!view || view == after) continue;
    if (const auto old = Find(view); old != order_.end()) order_.erase(old);
    // The place is sought again because the erase moved the nodes. A B C with C, D put behind A
    // becomes A C D B.
    order_.insert(Find(after) + 1, {view, true});
    after = view;
  }
}

void CFocusManager::RemoveRun(CView* after, std::span<CView* const> views) {
  if (views.empty()) return;
  const auto anchor = Find(after);
  const auto last = Find(views.back());
  // An `after` that is not in the order is found at the end, so it is refused here too.
  if (last == order_.end() || anchor >= last) return;
  order_.erase(anchor + 1, last + 1);
  if (Find(focused_) == order_.end()) DropFocus();
}

void CFocusManager::Forget(const CView& view) {
  if (focused_ == &view) focused_ = nullptr;
  if (const auto node = Find(&view); node != order_.end()) order_.erase(node);
}

CFocusManager::Order::const_iterator CFocusManager::Find(const CView* view) const {
  return std::find_if(order_.begin(), order_.end(),
                      [&](const Node& node) { return node.view == view; });
}

bool CFocusManager::IsEnabled(const CView* view) const {
  const auto node = Find(view);
  return node != order_.end() && node->enabled;
}

}  // namespace toolkit
