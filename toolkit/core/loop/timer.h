// Repeating timers, counted in ticks of 100 milliseconds. A timer stops when it is destroyed.
#pragma once

#include <cstdint>
#include <functional>

#include "toolkit/core/loop/handlers.h"
#include "toolkit/core/loop/slot_table.h"
#include "toolkit/core/ref.h"

namespace toolkit {

class CView;

inline constexpr uint32_t kTimerTickMilliseconds = 100;
inline constexpr int kTimerTicksPerSecond = 10;

// What the two kinds of timer share.
class CTimer {
 public:
  CTimer(const CTimer&) = delete;
  CTimer& operator=(const CTimer&) = delete;

  void Stop();
  bool IsActive() const;

 protected:
  CTimer() = default;
  ~CTimer() { Stop(); }

  void SetPeriod(int ticks) { period_ = countdown_ = ticks; }

 private:
  friend class CTimerManager;

  virtual void Fire() = 0;
  void CountDown();

  int period_ = 0;
  int countdown_ = 0;
};

// Calls a view's OnTimer. It is silent while its view is gone.
class CViewTimer final : public CTimer {
 public:
  // False when all 64 view timers are taken.
  bool Start(CView& view, int period_ticks, uint32_t id);
  // Hands the running timer to another view.
  void SetView(CView& view);

 private:
  void Fire() override;

  WeakRef<CView> view_;
  uint32_t id_ = 0;
};

// Calls a function, which may stop or destroy the timer.
class CCallbackTimer final : public CTimer {
 public:
  // False when all 64 callback timers are taken. A running timer starts over.
  bool Start(int period_ticks, std::function<void()> callback);

 private:
  void Fire() override;

  std::function<void()> callback_;
};

// The application's periodic task that counts the timers down: view timers first.
class CTimerManager final : private PeriodicTask {
 public:
  CTimerManager();

  void Tick();
  size_t active_count() const { return view_timers_.size() + callback_timers_.size(); }

 private:
  friend class CTimer;
  friend class CViewTimer;
  friend class CCallbackTimer;
  using Timers = SlotTable<CTimer, 64>;

  void Run() override { Tick(); }
  bool AddViewTimer(CViewTimer& timer) { return view_timers_.Add(timer) != kNoSlot; }
  bool AddCallbackTimer(CCallbackTimer& timer) { return callback_timers_.Add(timer) != kNoSlot; }

  Timers view_timers_;
  Timers callback_timers_;
};

CTimerManager& GetTimerManager();

}  // namespace toolkit
