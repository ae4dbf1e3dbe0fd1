#pragma once

#include <deque>
#include <map>

#include "platform/efi/system.h"

namespace fake {

// Events, timers and task priority levels, with the rules that real firmware enforces.
class Events {
 public:
  void Install(efi::BootServices& services);

  size_t OpenEvents() const { return events_.size(); }
  efi::Tpl Level() const { return level_; }

  // For the clock: when the first timer is due, if not after `limit`.
  std::optional<uint64_t> NextTimer(uint64_t limit) const;
  void FireTimers();

 private:
  struct Entry {
    efi::EventType type;
    efi::Tpl level;
    efi::EventNotify notify;
    void* context;
    std::optional<Guid> group;
    bool signalled = false;
    std::optional<uint64_t> due;
    uint64_t period = 0;
  };

  Status Create(const Entry& entry, efi::EventHandle* event);
  Status SetTimer(efi::EventHandle event, efi::TimerDelay kind, uint64_t period);
  Status Signal(efi::EventHandle event);
  Status Check(efi::EventHandle event);
  Status WaitFor(std::span<const efi::EventHandle> events, size_t* index);
  Entry* Find(efi::EventHandle event);
  void Mark(efi::EventHandle event, Entry& entry);
  void Dispatch();

  std::map<efi::EventHandle, Entry> events_;
  std::deque<efi::EventHandle> pending_;
  uintptr_t last_handle_ = 0;
  efi::Tpl level_ = efi::Tpl::Application;
};

}  // namespace fake
