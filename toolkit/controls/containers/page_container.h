#pragma once

#include "toolkit/controls/control_base.h"
#include "toolkit/controls/navigation.h"
#include "toolkit/core/loop/timer.h"

namespace toolkit {

// A window or a part of one, whose children stay where their attributes put them. It moves the
// focus among them, reports Refresh periodically, and passes the keys that nothing took on to its
// owner.
class CPageContainer : public CControlBase {
 public:
  static constexpr ClassId kClassId{"CPageContainer"};

  explicit CPageContainer(CView& parent);

  // Slides the page in from the right; after SetFadeOut, fades it out and hides it instead.
  void StartSlide();
  // Takes a running slide to its end at once.
  void FinishSlide();
  void SetFadeOut(bool on) { fade_out_ = on; }
  bool IsSliding() const { return slide_.IsRunning(); }

  void ApplyAttributes(AttributeList attributes) override;
  CView* GetContentView() override { return &view(); }

  bool KeyPress(KeyAction action) override;
  void Timer(uint32_t /*id*/) override { RefreshTick(); }
  void Notify(NotifyCode code) override;

 protected:
  static constexpr uint32_t kSlideAnimation = kScrollAnimation + 1;

  ~CPageContainer() override;

  // Focuses the next child that can take it. False when there is none.
  bool StepFocus(Direction direction, bool wrap);

  void AnimationProgress(uint32_t id, double eased) override;
  void AnimationFinished(uint32_t id) override;

 private:
  void SetRefreshPeriod(int ticks);
  void RefreshTick();
  bool MoveInWholeOrder(KeyAction action);
  bool FocusLastView();
  void Navigate(NotifyCode code, KeyAction action);
  bool IsTopPage() const;

  PageNavigation navigation_ = PageNavigation::Linear;
  CCallbackTimer refresh_timer_;

  CAnimation slide_;
  std::optional<gfx::IntPoint> home_;
  bool fade_out_ = false;
};

}  // namespace toolkit
