#pragma once

#include "platform/efi/system.h"

// Timer periods, in the firmware's unit of 100 ns.
constexpr uint64_t Milliseconds(uint64_t count) { return count * 10'000; }
constexpr uint64_t Seconds(uint64_t count) { return Milliseconds(count * 1000); }

// A UEFI event that is closed with its owner. It may be closed from its own notify function.
class Event {
 public:
  Event() = default;
  Event(Event&& other) noexcept : event_(std::exchange(other.event_, nullptr)) {}
  Event& operator=(Event&& other) noexcept;
  ~Event() { Close(); }

  static Result<Event> Create(efi::EventType type, efi::Tpl tpl = efi::Tpl::Callback,
                              efi::EventNotify notify = nullptr, void* context = nullptr);

  // A running timer. Without a notify function, poll it with Check.
  static Result<Event> Timer(efi::TimerDelay kind, uint64_t period,
                             efi::EventNotify notify = nullptr, void* context = nullptr,
                             efi::Tpl tpl = efi::Tpl::Callback);

  // Notifies at TPL_CALLBACK whenever the group is signalled, or the protocol installed.
  static Result<Event> OnGroup(const Guid& group, efi::EventNotify notify, void* context = nullptr);
  static Result<Event> OnProtocol(const Guid& protocol, efi::EventNotify notify,
                                  void* context = nullptr, void** registration = nullptr);

  Status SetTimer(efi::TimerDelay kind, uint64_t period);
  Status Signal();

  // Whether the event has been signalled since the last check.
  bool Check();
  void Close();

  efi::EventHandle Get() const { return event_; }
  explicit operator bool() const { return event_ != nullptr; }

 private:
  efi::EventHandle event_ = nullptr;
};

Status SignalEventGroup(const Guid& group);

// The end of a bounded polling wait, kept by the firmware's timer and so by neither the real-time
// clock nor the number of turns.
class Deadline {
 public:
  static Result<Deadline> After(uint64_t duration);
  bool Passed() { return timer_.Check(); }

 private:
  Event timer_;
};

// Calls `poll` until `done` holds; Status::Timeout once `limit` has passed.
template <class Done, class Poll>
Status PollUntil(uint64_t limit, Done done, Poll poll) {
  Deadline deadline = TRY(Deadline::After(limit));
  while (!done()) {
    if (deadline.Passed()) return Status::Timeout;
    poll();
  }
  return Status::Success;
}
