// Drags a view, and lets it glide to rest when it is released at speed.
#pragma once

#include "toolkit/core/motion/animation.h"
#include "toolkit/core/motion/drag_tracker.h"

namespace toolkit {

// Embedded in its owner.
class CKineticScroller final : private CAnimationClient {
 public:
  explicit CKineticScroller(CView* view = nullptr, Axes axes = Axes::Both);

  void SetView(CView* view) { drag_.SetView(view); }
  // They bind the drag and the fling alike.
  MotionLimits& limits() { return drag_.limits(); }
  const MotionLimits& limits() const { return drag_.limits(); }
  CDragTracker& drag() { return drag_; }
  // A fling comes to rest on a multiple of the page's size; 0 leaves that axis free.
  void SetPageSize(int width, int height) { page_ = {width, height}; }

  void Press();
  void Release();

  void StopFling() { fling_.Stop(); }
  bool IsFlinging() const { return fling_.IsRunning(); }

 private:
  void AnimationProgress(uint32_t id, double eased) override;

  CDragTracker drag_;
  CAnimation fling_;
  gfx::IntPoint page_;
  gfx::IntPoint from_;
  gfx::IntPoint to_;
};

}  // namespace toolkit
