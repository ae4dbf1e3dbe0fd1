// Turns the pointer's moves and buttons into events of the views under it.
#pragma once

#include <optional>

#include "toolkit/core/input/focus_manager.h"
#include "toolkit/core/loop/handlers.h"
#include "toolkit/core/view/view.h"

namespace toolkit {

// The application's standing pointer handler. It does nothing while it has no root view.
class CPointerDispatcher final : public PointerHandler {
 public:
  CPointerDispatcher();

  // Where hit testing starts.
  CView* root() const { return root_; }
  void SetRoot(CView* root) { root_ = root; }

  CView* hovered() const { return hovered_; }
  // The view that took the press in progress.
  CView* captured() const { return captured_; }
  CFocusManager& focus_manager() { return focus_manager_; }

  void Move(int x, int y) override;
  void LeftDown(int x, int y) override;
  // A click is a press and a release with no move reported between them.
  void LeftUp(int x, int y) override;
  void RightDown(int x, int y) override;
  void RightUp(int x, int y) override;
  void Aux(int x, int y) override;
  void ClearHover() override { hovered_ = nullptr; }
  // Over a view that does not hold the focus, the nearest one under the pointer that scrolls.
  bool Wheel(int x, int y, bool up) override;
  void CancelPress() override;

  // The view gets no more input: it is no longer hovered, captured or in the focus order.
  void Forget(const CView& view);

 private:
  CView* HitTest(int x, int y) const;
  void ReleaseCaptured(int x, int y, bool clicked);
  bool IsInTree(const Ref<CView>& view) const;
  bool IsNearPress(int x, int y) const;

  WeakRef<CView> root_;
  CView* hovered_ = nullptr;
  CView* captured_ = nullptr;
  std::optional<gfx::IntPoint> press_;
  CFocusManager focus_manager_;
};

CPointerDispatcher& GetPointerDispatcher();

}  // namespace toolkit
