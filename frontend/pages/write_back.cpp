#include "frontend/pages/write_back.h"

#include "engine/ifr/accessors.h"
#include "engine/questions/callbacks.h"
#include "engine/questions/control_value.h"
#include "engine/state.h"
#include "frontend/pages/navigation.h"
#include "frontend/pages/page_refresh.h"
#include "frontend/pages/question.h"
#include "frontend/pages/special_actions.h"
#include "frontend/state.h"
#include "platform/debug.h"
#include "post/boot/boot_items.h"

namespace frontend {
namespace {

using engine::ControlRecord;

bool StoreValue(const ControlRecord& control, Bytes value) {
  ByteVector bytes = ToVector(value);
  bytes.resize(engine::GetQuestionStorageWidth(control.opcode));

  engine::SnapshotControlValue(&control);
  const size_t offset = engine::GetQuestionVarOffset(control);
  if (Failed(engine::WriteVariableValue(control.variable, offset, bytes))) return false;
  if (!engine::DriverAcceptsChange(control)) return false;

  if (control.Has(engine::ControlFlags::ResetRequired)) engine::State().reset_requested = true;
  return true;
}

void DeleteOption(const ControlRecord& control, uint16_t number) {
  if (control.variable == engine::variable::kDeleteBootOption) {
    ReportIfFailed(post::DeleteBootOption(number), "Boot option not deleted");
  } else {
    ReportIfFailed(post::DeleteDriverOption(number), "Driver option not deleted");
  }
  ReopenCurrentPage();
}

bool IsStoredInVariable(const ControlRecord& date_or_time) {
  return (date_or_time.opcode.As<ifr::DateTime>().flags & ifr::kTimeStorageMask) == 0;
}

}  // namespace

void CommitValue(const ControlRecord& control, Bytes value) {
  StoreValue(control, value);
  RefreshCurrentPage();
}

void CommitOption(const ControlRecord& control, size_t index, uint64_t value) {
  if (StoreValue(control, AsBytes(value))) {
    if (control.variable == engine::variable::kLanguage) {
      AdoptLanguage(static_cast<uint16_t>(value));
    } else if (IsDeleteOptionList(control) && index > 0) {
      DeleteOption(control, static_cast<uint16_t>(value));
    }
  }
  RefreshCurrentPage();
}

void CommitDateTime(const ControlRecord& control, const efi::Time& time) {
  engine::SnapshotControlValue(&control);
  if (!Failed(engine::WriteDateTimeControl(control, time)) && IsStoredInVariable(control)) {
    engine::DriverAcceptsChange(control);
  }
  RefreshCurrentPage();
}

void RunAction(const ControlRecord& control) {
  ReportIfFailed(engine::RunActionConfig(control), "Action's configuration not taken");
  engine::SnapshotControlValue(nullptr);
  engine::DriverAcceptsChange(control);
  RefreshCurrentPage();
}

void FollowLink(ControlRecord& control) {
  const bool handled = RunSpecialItemAction(control);
  if (control.destination == engine::kNoPage || (handled && !control.interactive())) return;

  engine::SnapshotControlValue(nullptr);
  if (engine::DriverAcceptsChange(control)) {
    GoToSetupPage(control.destination);
  } else {
    ReopenCurrentPage();
  }
}

}  // namespace frontend
