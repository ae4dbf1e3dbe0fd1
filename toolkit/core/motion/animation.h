// Values that run from 0 to 1 over time, one step in every loop turn.
#pragma once

#include <cstdint>

#include "toolkit/core/loop/handlers.h"
#include "toolkit/core/loop/slot_table.h"

namespace toolkit {

using Easing = double (*)(double progress);

constexpr double EaseLinear(double t) { return t; }
constexpr double EaseOutQuad(double t) { return t * (2 - t); }
constexpr double EaseInCubic(double t) { return t * t * t; }

// The point that far from `from` to `to`, truncated.
constexpr int Interpolate(int from, int to, double fraction) {
  return static_cast<int>(from + (to - from) * fraction);
}

// Each call may stop, restart or destroy the animation.
class CAnimationClient {
 public:
  virtual void AnimationStarted(uint32_t /*id*/) {}
  virtual void AnimationProgress(uint32_t /*id*/, double /*eased*/) {}
  // After the last AnimationProgress of every run, also of one that repeats.
  virtual void AnimationFinished(uint32_t /*id*/) {}

 protected:
  ~CAnimationClient() = default;
};

// Embedded in its owner; it leaves the manager's table when it is destroyed.
class CAnimation {
 public:
  struct Timing {
    uint32_t duration_ms = 0;
    Easing easing = EaseLinear;
    uint32_t delay_ms = 0;  // The progress stays at its first value for this long.
    bool loop = false;
    bool reverse = false;       // From 1 to 0.
    bool auto_reverse = false;  // Turns round at each end, until it is stopped.
  };

  CAnimation(CAnimationClient& client, const Timing& timing, uint32_t id = 0)
      : client_(client), timing_(timing), id_(id) {}
  CAnimation(const CAnimation&) = delete;
  CAnimation& operator=(const CAnimation&) = delete;
  ~CAnimation();

  Timing& timing() { return timing_; }
  const Timing& timing() const { return timing_; }

  // From the beginning. With all the manager's slots taken the animation never steps.
  void Start();
  // Where it stands, without AnimationFinished.
  void Stop();

  bool IsRunning() const { return running_; }
  // Before easing.
  double progress() const { return progress_; }

 private:
  friend class CAnimationManager;

  void Step(uint64_t now_ms);
  void Finish(uint64_t now_ms);
  void ReportProgress(double fraction);

  CAnimationClient& client_;
  Timing timing_;
  uint32_t id_;
  bool running_ = false;
  double progress_ = 0;
  uint64_t start_ms_ = 0;
  // Tells this run from every other, of any animation.
  uint64_t run_ = 0;
};

// The application's animation listener. It asks for the next step while any animation runs.
class CAnimationManager final : private RepaintListener {
 public:
  CAnimationManager();

  void Tick();
  bool IsRunning() const;
  // The animations that were started and still exist.
  size_t size() const { return table_.size(); }

 private:
  friend class CAnimation;

  void OnNotify(RepaintKind /*kind*/, uint32_t /*argument*/) override { Tick(); }
  void Schedule(CAnimation& animation);
  bool IsStillOnRun(const CAnimation* animation, uint64_t run) const;

  SlotTable<CAnimation, 400> table_;
  uint64_t runs_ = 0;
};

CAnimationManager& GetAnimationManager();

}  // namespace toolkit
