// Changes a view's size with the pointer.
#pragma once

#include "toolkit/core/loop/handlers.h"
#include "toolkit/core/motion/motion_limits.h"
#include "toolkit/core/view/view.h"

namespace toolkit {

// Embedded in its owner. It holds a pointer-handler slot from Start until Stop or its own end.
class CResizeTracker final : private PointerHandler {
 public:
  explicit CResizeTracker(CView* view = nullptr, Axes axes = Axes::Both)
      : view_(view), limits_{.axes = axes} {}
  CResizeTracker(const CResizeTracker&) = delete;
  CResizeTracker& operator=(const CResizeTracker&) = delete;
  ~CResizeTracker() { Stop(); }

  void SetView(CView* view) { view_ = view; }
  MotionLimits& limits() { return limits_; }

  void Start();
  void Move(int x, int y) override;
  void Stop();

  bool IsActive() const { return active_; }

 private:
  WeakRef<CView> view_;
  MotionLimits limits_;
  bool active_ = false;
  // The view's size less the pointer's position, at the start.
  gfx::IntPoint grab_offset_;
};

}  // namespace toolkit
