#pragma once

#include <functional>
#include <memory>

#include "platform/event.h"

namespace fake {

// Simulated time, in the firmware's unit of 100 ns (see Milliseconds and Seconds). It moves when
// the test moves it, and when the code under test waits: stalls, or polls for a key or an event.
//
// Code that does not return until keys arrive runs as a task, in turns with the test: never both
// at once, and the task stops only where it waits, so the test sees whole frames.
class Clock {
 public:
  Clock();
  ~Clock();

  uint64_t Now() const { return now_; }

  // Moves time on and fires the timers that come due. Does not run the task.
  void Advance(uint64_t duration);

  // The task begins with the next Run call. An earlier one must have ended or stopped for good.
  void Start(std::function<void()> task);

  // Runs the task until `done` holds, which is asked whenever it waits. False when it does not hold
  // by the time limit or the task's end.
  bool RunUntil(const std::function<bool()>& done, uint64_t limit = Seconds(60));
  void RunFor(uint64_t duration);

  // True when the task returned, rather than running on or stopping for good.
  bool RunToEnd(uint64_t limit = Seconds(60));
  bool TaskRunning() const;

  // What a fruitless poll costs, and so about the length of an idle turn of a polling loop.
  uint64_t poll_time = Milliseconds(1);

  // Called whenever the code under test waits, with or without a task.
  std::function<void()> on_wait;

  // For the services: time passes and the test may take its turn.
  void Wait(uint64_t duration);
  void Poll() { Wait(poll_time); }

  // A reset or a halt: the task never runs again. Returns at once outside a task.
  void StopTask();

 private:
  struct Task;

  uint64_t now_ = 0;
  std::vector<std::unique_ptr<Task>> tasks_;  // The last is the current one.
};

}  // namespace fake
