#include "toolkit/core/loop/timer.h"

#include "toolkit/core/loop/application.h"
#include "toolkit/core/view/view.h"

namespace toolkit {

void CTimer::Stop() {
  CTimerManager& manager = GetTimerManager();
  manager.view_timers_.Remove(*this);
  manager.callback_timers_.Remove(*this);
}

bool CTimer::IsActive() const {
  const CTimerManager& manager = GetTimerManager();
  return manager.view_timers_.Contains(*this) || manager.callback_timers_.Contains(*this);
}

void CTimer::CountDown() {
  if (--countdown_ > 0) return;
  countdown_ = period_;
  Fire();
}

bool CViewTimer::Start(CView& view, int period_ticks, uint32_t id) {
  view_ = &view;
  id_ = id;
  SetPeriod(period_ticks);
  return GetTimerManager().AddViewTimer(*this);
}

void CViewTimer::SetView(CView& view) { view_ = &view; }

void CViewTimer::Fire() {
  if (view_) view_->OnTimer(id_);
}

bool CCallbackTimer::Start(int period_ticks, std::function<void()> callback) {
  callback_ = std::move(callback);
  SetPeriod(period_ticks);
  return GetTimerManager().AddCallbackTimer(*this);
}

void CCallbackTimer::Fire() {
  // A copy outlives the timer, should the callback destroy it.
  const std::function<void()> callback = callback_;
  callback();
}

CTimerManager& GetTimerManager() {
  // The one timer manager, made on first use and reached only through this function.
  static CTimerManager manager;
  return manager;
}

CTimerManager::CTimerManager() { GetApplication().AddPeriodic(*this, kTimerTickMilliseconds); }

void CTimerManager::Tick() {
  for (const Timers* timers : {&view_timers_, &callback_timers_}) {
    timers->ForEach([](CTimer& timer) { timer.CountDown(); });
  }
}

}  // namespace toolkit
