#include "platform/debug.h"
#include "tests/firmware/service.h"

namespace fake {

using efi::EventHandle;
using efi::EventType;
using efi::Tpl;

void Events::Install(efi::BootServices& services) {
  services.RaiseTpl = [](Tpl level) {
    if (level < The().events.level_) Panic("RaiseTPL to a lower level");
    return std::exchange(The().events.level_, level);
  };
  services.RestoreTpl = [](Tpl level) {
    if (level > The().events.level_) Panic("RestoreTPL to a higher level");
    The().events.level_ = level;
    The().events.Dispatch();
  };
  services.CreateEvent = [](EventType type, Tpl level, efi::EventNotify notify, void* context,
                            EventHandle* event) {
    TRY(Called("CreateEvent"));
    return The().events.Create({type, level, notify, context}, event);
  };
  services.CreateEventEx = [](EventType type, Tpl level, efi::EventNotify notify, void* context,
                              const Guid* group, EventHandle* event) {
    TRY(Called("CreateEventEx"));
    return The().events.Create(
        {type, level, notify, context, group ? std::optional{*group} : std::nullopt}, event);
  };
  services.SetTimer = [](EventHandle event, efi::TimerDelay kind, uint64_t period) {
    TRY(Called("SetTimer"));
    return The().events.SetTimer(event, kind, period);
  };
  services.SignalEvent = [](EventHandle event) { return The().events.Signal(event); };
  services.CloseEvent = [](EventHandle event) {
    std::erase(The().events.pending_, event);
    return The().events.events_.erase(event) ? Status::Success : Status::InvalidParameter;
  };
  services.CheckEvent = [](EventHandle event) {
    const Status status = The().events.Check(event);
    if (status == Status::NotReady) The().clock.Poll();
    return status;
  };
  services.WaitForEvent = [](size_t count, const EventHandle* events, size_t* index) {
    return The().events.WaitFor({events, count}, index);
  };
  services.Stall = [](size_t microseconds) {
    TRY(Called("Stall"));
    The().clock.Wait(microseconds * Milliseconds(1) / 1000);
    return Status::Success;
  };
}

Status Events::Create(const Entry& entry, EventHandle* event) {
  if (HasFlag(entry.type, EventType::NotifySignal | EventType::NotifyWait) &&
      (!entry.notify || entry.level <= Tpl::Application))
    return Status::InvalidParameter;
  *event = reinterpret_cast<EventHandle>(++last_handle_);
  events_.emplace(*event, entry);
  return Status::Success;
}

Events::Entry* Events::Find(EventHandle event) {
  const auto found = events_.find(event);
  return found == events_.end() ? nullptr : &found->second;
}

Status Events::SetTimer(EventHandle event, efi::TimerDelay kind, uint64_t period) {
  Entry* entry = Find(event);
  if (!entry || !HasFlag(entry->type, EventType::Timer)) return Status::InvalidParameter;
  entry->due.reset();
  if (kind != efi::TimerDelay::Cancel) entry->due = The().clock.Now() + period;
  entry->period = kind == efi::TimerDelay::Periodic ? std::max(period, Milliseconds(1)) : 0;
  return Status::Success;
}

std::optional<uint64_t> Events::NextTimer(uint64_t limit) const {
  std::optional<uint64_t> first;
  for (const auto& [event, entry] : events_) {
    if (entry.due && *entry.due <= first.value_or(limit)) first = entry.due;
  }
  return first;
}

void Events::FireTimers() {
  const uint64_t now = The().clock.Now();
  for (auto& [event, entry] : events_) {
    if (!entry.due || *entry.due > now) continue;
    entry.due = entry.period ? std::optional{now + entry.period} : std::nullopt;
    Mark(event, entry);
  }
  Dispatch();
}

void Events::Mark(EventHandle event, Entry& entry) {
  if (!std::exchange(entry.signalled, true) && HasFlag(entry.type, EventType::NotifySignal))
    pending_.push_back(event);
}

Status Events::Signal(EventHandle event) {
  const Entry* signalled = Find(event);
  if (!signalled) return Status::InvalidParameter;
  for (auto& [other, entry] : events_) {
    if (other == event || (entry.group && entry.group == signalled->group)) Mark(other, entry);
  }
  Dispatch();
  return Status::Success;
}

void Events::Dispatch() {
  while (!pending_.empty()) {
    const auto next = std::ranges::max_element(
        pending_, {}, [&](EventHandle event) { return Find(event)->level; });
    const EventHandle event = *next;
    Entry& entry = *Find(event);
    if (entry.level <= level_) return;
    pending_.erase(next);
    entry.signalled = false;
    const ScopedValue raised{level_, entry.level};
    entry.notify(event, entry.context);
  }
}

Status Events::Check(EventHandle event) {
  Entry* entry = Find(event);
  if (!entry || HasFlag(entry->type, EventType::NotifySignal)) return Status::InvalidParameter;
  if (!entry->signalled && HasFlag(entry->type, EventType::NotifyWait) && entry->level > level_) {
    const ScopedValue raised{level_, entry->level};
    entry->notify(event, entry->context);
  }
  return std::exchange(entry->signalled, false) ? Status::Success : Status::NotReady;
}

Status Events::WaitFor(std::span<const EventHandle> events, size_t* index) {
  if (level_ != Tpl::Application) return Status::Unsupported;
  for (;; The().clock.Poll()) {
    for (*index = 0; *index < events.size(); ++*index) {
      if (const Status status = Check(events[*index]); status != Status::NotReady) return status;
    }
  }
}

}  // namespace fake
