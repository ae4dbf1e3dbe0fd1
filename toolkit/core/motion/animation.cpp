#include "toolkit/core/motion/animation.h"

#include "toolkit/core/loop/application.h"
#include "toolkit/core/loop/time_base.h"

namespace toolkit {

CAnimation::~CAnimation() {
  if (run_ != 0) GetAnimationManager().table_.Remove(*this);
}

void CAnimation::Start() {
  start_ms_ = NowMilliseconds();
  running_ = true;
  GetAnimationManager().Schedule(*this);
  client_.AnimationStarted(id_);
}

void CAnimation::Stop() { running_ = false; }

void CAnimation::Step(uint64_t now_ms) {
  // An earlier client of the same tick may have started this animation after `now_ms` was read.
  const uint64_t begin_ms = start_ms_ + timing_.delay_ms;
  if (now_ms < begin_ms) return ReportProgress(0);
  if (now_ms - begin_ms >= timing_.duration_ms) return Finish(now_ms);
  ReportProgress(static_cast<double>(now_ms - begin_ms) / timing_.duration_ms);
}

void CAnimation::Finish(uint64_t now_ms) {
  const uint64_t run = run_;
  ReportProgress(1);
  if (!GetAnimationManager().IsStillOnRun(this, run)) return;

  if (timing_.auto_reverse) timing_.reverse = !timing_.reverse;
  if (timing_.auto_reverse || timing_.loop) {
    start_ms_ = now_ms;
  } else {
    Stop();
  }
  client_.AnimationFinished(id_);
}

void CAnimation::ReportProgress(double fraction) {
  progress_ = timing_.reverse ? 1 - fraction : fraction;
  client_.AnimationProgress(id_, timing_.easing(progress_));
}

CAnimationManager& GetAnimationManager() {
  // The one animation manager, made on first use and reached only through this function.
  static CAnimationManager manager;
  return manager;
}

CAnimationManager::CAnimationManager() {
  GetApplication().AddListener(*this, RepaintKind::Animation);
}

void CAnimationManager::Tick() {
  const uint64_t now_ms = NowMilliseconds();
  table_.ForEach([&](CAnimation& animation) {
    if (animation.running_) animation.Step(now_ms);
  });
  if (IsRunning()) GetApplication().RequestRepaint(RepaintKind::Animation);
}

bool CAnimationManager::IsRunning() const {
  bool running = false;
  table_.ForEach([&](const CAnimation& animation) { running |= animation.running_; });
  return running;
}

void CAnimationManager::Schedule(CAnimation& animation) {
  animation.run_ = ++runs_;
  table_.Add(animation);
  GetApplication().RequestRepaint(RepaintKind::Animation);
}

// False when the client has destroyed or restarted the animation.
bool CAnimationManager::IsStillOnRun(const CAnimation* animation, uint64_t run) const {
  bool found = false;
  table_.ForEach(
      [&](const CAnimation& entry) { found |= &entry == animation && entry.run_ == run; });
  return found;
}

}  // namespace toolkit
