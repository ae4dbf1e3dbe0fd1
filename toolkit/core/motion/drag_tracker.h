// Moves a view with the pointer, and measures how fast it was let go.
#pragma once

#include <array>
#include <cstdint>

#include "toolkit/core/loop/handlers.h"
#include "toolkit/core/motion/motion_limits.h"
#include "toolkit/core/view/view.h"

namespace toolkit {

// In pixels per second.
struct Velocity {
  double x = 0;
  double y = 0;
};

// Embedded in its owner. It holds a pointer-handler slot from Start until Stop or its own end;
// when none is free it hears no moves.
class CDragTracker final : private PointerHandler {
 public:
  explicit CDragTracker(CView* view = nullptr, Axes axes = Axes::Both)
      : view_(view), limits_{.axes = axes} {}
  CDragTracker(const CDragTracker&) = delete;
  CDragTracker& operator=(const CDragTracker&) = delete;
  ~CDragTracker();

  CView* view() const { return view_; }
  void SetView(CView* view) { view_ = view; }
  // Relative to the view's parent.
  MotionLimits& limits() { return limits_; }
  const MotionLimits& limits() const { return limits_; }
  // For a grabbed scroll thumb: the view moves against the pointer, the more the taller it is.
  void SetProportionalVertical(bool on) { proportional_vertical_ = on; }

  void Start();
  void Move(int x, int y) override;
  void Stop();

  bool IsDragging() const { return dragging_; }
  // The average of the last moves before Stop; zero after a drag too short to tell.
  Velocity velocity() const { return average_; }

 private:
  struct Sample {
    uint64_t ticks = 0;
    gfx::IntPoint position;
  };

  void RecordSample(gfx::IntPoint position);

  WeakRef<CView> view_;
  MotionLimits limits_;
  bool proportional_vertical_ = false;
  bool dragging_ = false;
  gfx::IntPoint start_;
  gfx::IntPoint grab_offset_;
  Sample last_sample_;
  std::array<Velocity, 5> recent_;
  size_t sample_count_ = 0;
  Velocity average_;
};

}  // namespace toolkit
