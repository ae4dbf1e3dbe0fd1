// The keyboard focus: which views can take it, in which order, and which one has it.
#pragma once

#include <span>
#include <vector>

#include "toolkit/core/loop/handlers.h"
#include "toolkit/core/view/view.h"

namespace toolkit {

enum class FocusQuery : uint8_t {
  Previous = 1,  // The nearest enabled view before the focused one.
  Next,          // The nearest enabled view after it.
  First,         // Enabled or not.
  Last,          // Enabled or not.
  LastEnabled,
  FirstEnabled,
  Focused,
};

// The application's standing key handler. A view that leaves the tree leaves the order too.
class CFocusManager final : public KeyHandler {
 public:
  CFocusManager();

  // Offers the key to the focused view and then to its ancestors; with no focus, to the
  // compositor's window view.
  bool OnKey(KeyAction action) override;

  // Appends the view to the order, or only changes whether it is enabled when it is there.
  void AddFocusable(CView* view, bool enabled) override;
  // Empties the order.
  void Clear() override;

  // Ignored for a view that is not in the order or not enabled.
  void SetFocus(CView* view) override;
  void FocusFirst() override;
  // FocusFirst, unless an enabled view has the focus.
  void EnsureFocus();
  void KillFocus(CView* view);

  // Null when there is no such view.
  CView* Query(FocusQuery query) const;
  // Whether a view of the order lies within it: whether it belongs to the window with the keyboard.
  bool HoldsFocusable(const CView& ancestor) const;
  size_t size() const { return order_.size(); }

  // Puts the views into the given order, within the places that they hold.
  void ReorderRun(std::span<CView* const> views);
  // Puts the views, enabled, directly behind `after`; nothing when that is not in the order.
  void InsertRunAfter(CView* after, std::span<CView* const> views);
  // Removes everything behind `after` up to and including the last of `views`.
  void RemoveRun(CView* after, std::span<CView* const> views);

  // Drops the view without telling it.
  void Forget(const CView& view);

 private:
  struct Node {
    CView* view;
    bool enabled;
  };
  using Order = std::vector<Node>;

  Order::const_iterator Find(const CView* view) const;
  bool IsEnabled(const CView* view) const;
  void DropFocus();

  Order order_;
  CView* focused_ = nullptr;
};

CFocusManager& GetFocusManager();

// The view of the control that gained the focus last. Containers read it into their focus link,
// and scroll it into sight on NotifyCode::ShowFocused.
WeakRef<CView>& LastFocusedView();

}  // namespace toolkit
