#include "platform/event.h"

#include "platform/firmware.h"

using efi::EventType;

Event& Event::operator=(Event&& other) noexcept {
  if (this != &other) {
    Close();
    event_ = std::exchange(other.event_, nullptr);
  }
  return *this;
}

Result<Event> Event::Create(EventType type, efi::Tpl tpl, efi::EventNotify notify, void* context) {
  Event event;
  TRY(BootServices().CreateEvent(type, tpl, notify, context, &event.event_));
  return event;
}

Result<Event> Event::Timer(efi::TimerDelay kind, uint64_t period, efi::EventNotify notify,
                           void* context, efi::Tpl tpl) {
  const EventType type = notify ? EventType::Timer | EventType::NotifySignal : EventType::Timer;
  Event event = TRY(Create(type, tpl, notify, context));
  TRY(event.SetTimer(kind, period));
  return event;
}

Result<Event> Event::OnGroup(const Guid& group, efi::EventNotify notify, void* context) {
  Event event;
  TRY(BootServices().CreateEventEx(EventType::NotifySignal, efi::Tpl::Callback, notify, context,
                                   &group, &event.event_));
  return event;
}

Result<Event> Event::OnProtocol(const Guid& protocol, efi::EventNotify notify, void* context,
                                void** registration) {
  Event event = TRY(Create(EventType::NotifySignal, efi::Tpl::Callback, notify, context));
  void* unused = nullptr;
  TRY(BootServices().RegisterProtocolNotify(&protocol, event.event_,
                                            registration ? registration : &unused));
  return event;
}

Status Event::SetTimer(efi::TimerDelay kind, uint64_t period) {
  return BootServices().SetTimer(event_, kind, period);
}

Status Event::Signal() { return BootServices().SignalEvent(event_); }

bool Event::Check() { return BootServices().CheckEvent(event_) == Status::Success; }

void Event::Close() {
  // CloseEvent has no failure to give for an event that it made.
  if (event_) (void)BootServices().CloseEvent(std::exchange(event_, nullptr));
}

Result<Deadline> Deadline::After(uint64_t duration) {
  Deadline deadline;
  deadline.timer_ = TRY(Event::Timer(efi::TimerDelay::Relative, duration));
  return deadline;
}

Status SignalEventGroup(const Guid& group) {
  return TRY(Event::OnGroup(group, [](efi::EventHandle, void*) {})).Signal();
}
