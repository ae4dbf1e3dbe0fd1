#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/debug.h"
#include "tests/firmware/service.h"

namespace fake {

struct Clock::Task {
  enum class State { Running, Returned, Stopped };

  // Gives the turn to the other side and sleeps until it comes back.
  void Switch(bool to_task) {
    std::unique_lock lock{mutex};
    tasks_turn = to_task;
    turn_changed.notify_all();
    turn_changed.wait(lock, [&] { return tasks_turn != to_task; });
  }

  std::function<void()> body;
  std::function<bool()> should_pause;
  State state = State::Running;
  bool begun = false;
  bool tasks_turn = false;
  std::mutex mutex;
  std::condition_variable turn_changed;
};

Clock::Clock() = default;
Clock::~Clock() = default;

void Clock::Advance(uint64_t duration) {
  const uint64_t end = now_ + duration;
  while (const auto due = The().events.NextTimer(end)) {
    now_ = std::max(now_, *due);
    The().events.FireTimers();
  }
  now_ = std::max(now_, end);
}

void Clock::Start(std::function<void()> task) {
  if (TaskRunning()) Panic("a task is still running");
  tasks_.push_back(std::make_unique<Task>());
  tasks_.back()->body = std::move(task);
}

bool Clock::TaskRunning() const {
  return !tasks_.empty() && tasks_.back()->state == Task::State::Running;
}

bool Clock::RunUntil(const std::function<bool()>& done, uint64_t limit) {
  if (done()) return true;
  if (!TaskRunning()) return false;
  Task& task = *tasks_.back();
  task.should_pause = [&, end = now_ + limit] { return now_ >= end || done(); };
  if (!std::exchange(task.begun, true)) {
    std::thread{[&task] {
      {
        std::unique_lock lock{task.mutex};
        task.turn_changed.wait(lock, [&] { return task.tasks_turn; });
      }
      task.body();
      const std::lock_guard lock{task.mutex};
      task.state = Task::State::Returned;
      task.tasks_turn = false;
      task.turn_changed.notify_all();
    }}.detach();
  }
  task.Switch(true);
  return done();
}

void Clock::RunFor(uint64_t duration) {
  const uint64_t end = now_ + duration;
  if (!RunUntil([&] { return now_ >= end; }, duration)) Advance(end - now_);
}

bool Clock::RunToEnd(uint64_t limit) {
  return RunUntil([&] { return tasks_.back()->state == Task::State::Returned; }, limit);
}

void Clock::Wait(uint64_t duration) {
  Advance(duration);
  if (on_wait) on_wait();
  if (TaskRunning() && tasks_.back()->tasks_turn && tasks_.back()->should_pause())
    tasks_.back()->Switch(false);
}

void Clock::StopTask() {
  if (!TaskRunning() || !tasks_.back()->tasks_turn) return;
  tasks_.back()->state = Task::State::Stopped;
  tasks_.back()->Switch(false);
}

}  // namespace fake
