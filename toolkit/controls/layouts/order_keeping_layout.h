#pragma once

#include <vector>

#include "toolkit/core/view/layout_manager.h"
#include "toolkit/core/view/view.h"

namespace toolkit {

// Gives the view a new layout, which lives as long as the view.
template <typename Layout>
Layout& InstallLayout(CView& view) {
  return static_cast<Layout&>(*view.SetLayout(MakeRef<Layout>()));
}

// A layout that remembers the order in which its children came, since bringing one to the front
// changes their order in the view.
class COrderKeepingLayout : public CLayoutManager {
 public:
  void ChildAdded(CView& view, CView& child) override;
  void ChildRemoved(CView& view, CView& child) override;
  void AppendOrderItem(CView& child) override;
  void ApplyOrder(CView& view) override;

  // The remembered views that are children of `view`.
  std::vector<CView*> OrderWithin(const CView& view) const;

 protected:
  // Both must be in the order.
  void SwapInOrder(const CView& first, const CView& second);
  // Layouts run often and most children stay: this repaints only those that move.
  static void MoveChild(CView& child, int x, int y);

 private:
  std::vector<WeakRef<CView>> order_;
};

}  // namespace toolkit
