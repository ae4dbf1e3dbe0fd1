#include "engine/forms/refresh_events.h"

#include <vector>

#include "engine/forms/model.h"
#include "engine/questions/callbacks.h"
#include "engine/questions/control_value.h"
#include "engine/upcalls.h"
#include "platform/debug.h"
#include "platform/event.h"

namespace engine {
namespace {

struct RefreshEvent {
  efi::HiiHandle handle;
  Event event;
};

std::vector<RefreshEvent>& RefreshEvents() {
  // The refresh events of the questions, made on first use and reached only through this function.
  static std::vector<RefreshEvent> events;
  return events;
}

// The graphical pages pick the new value up with their own periodic refresh.
void RefreshEventNotify(efi::EventHandle, void* context) {
  const auto& control = *static_cast<const ControlRecord*>(context);
  if (Failed(ReadControlValue(control))) return;
  if (control.interactive()) {
    SnapshotControlValue(&control);
    if (Failed(RunControlCallback(control))) return;
  }
  upcall::RepaintTextPage(control.page);
}

Status CreateRefreshEvent(ControlRecord& control) {
  const Opcode refresh = control.opcode.FindInScope(ifr::Op::RefreshId);
  if (!refresh) return Status::NotFound;
  const Guid group = refresh.As<ifr::RefreshId>().event_group;
  Event event = TRY(Event::OnGroup(group, RefreshEventNotify, &control));
  RefreshEvents().push_back({control.hii_handle, std::move(event)});
  return Status::Success;
}

}  // namespace

void CreateRefreshEvents(efi::HiiHandle handle) {
  for (PageRecord& page : Forms().pages) {
    if (page.hii_handle != handle) continue;
    for (ControlRecord& control : page.controls) {
      if (!control.Has(ControlFlags::RefreshByEvent)) continue;
      const Status status = CreateRefreshEvent(control);
      if (Failed(status))
        DebugError("Question %x is not refreshed: %r", control.question_id, status);
    }
  }
}

void CloseRefreshEvents(efi::HiiHandle handle) {
  std::erase_if(RefreshEvents(), [handle](const auto& entry) { return entry.handle == handle; });
}

void CloseAllRefreshEvents() { RefreshEvents().clear(); }

}  // namespace engine
