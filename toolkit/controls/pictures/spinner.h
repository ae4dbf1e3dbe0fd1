#pragma once

#include <functional>

#include "toolkit/controls/control_base.h"

namespace toolkit {

enum class SpinnerMode : uint8_t {
  FastFan,  // Six frames, 33 ms each.
  SlowFan,  // Ten frames, 33 ms each.
  // These set only the period.
  Quick,     // 33 ms.
  QuickToo,  // The same.
  Slow,      // 500 ms.
  Gauge,     // 62 ms.
};

// A small animation: a run of frames, or one picture that turns.
class CSpinner final : public CControlBase {
 public:
  // Gets the number of steps since Run. It may change the picture, or free the spinner.
  using TickCallback = std::function<void(uint64_t ticks)>;

  explicit CSpinner(CView& parent);

  void SetMode(SpinnerMode mode);
  // Stopping sets a turning picture upright; a run of frames stays where it is.
  void Run(bool on);
  bool IsRunning() const { return animation_.IsRunning(); }
  void SetTickCallback(TickCallback callback) { on_tick_ = std::move(callback); }

  // Each takes the place of the frames unless it is 0. The first wins, and only it turns.
  void SetImageId(uint16_t id);
  void SetStillImageId(uint16_t id);
  void SetRotate(bool on) { rotate_ = on; }

  uint16_t GetShownImageId() const;
  // In degrees.
  int angle() const { return angle_; }

  void Draw(gfx::Canvas& canvas) override;

 private:
  struct FrameRun {
    uint16_t lowest_id;
    int count;
  };
  static const FrameRun kFastFrames;
  static const FrameRun kSlowFrames;

  void AnimationProgress(uint32_t, double) override {}
  void AnimationFinished(uint32_t id) override;
  void Step();

  CAnimation animation_;
  TickCallback on_tick_;
  uint64_t ticks_ = 0;
  FrameRun frames_ = kFastFrames;
  int frame_ = 0;
  int angle_ = 0;
  uint16_t image_id_ = 0;
  uint16_t still_image_id_ = 0;
  bool rotate_ = true;
};

}  // namespace toolkit
