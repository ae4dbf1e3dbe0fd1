#include "post/textui/controls/action_control.h"

#include "engine/ifr/accessors.h"
#include "engine/questions/callbacks.h"
#include "engine/state.h"
#include "platform/debug.h"

namespace post {

Handled ActionControl::OnAction(ActionRecord& action) {
  if (action.kind == ActionRecord::Kind::Ticks) return OnTick();
  if (!IsSelect(action)) return Handled::No;
  if (record_.Has(engine::ControlFlags::ResetRequired)) engine::State().reset_requested = true;
  ReportIfFailed(engine::RunActionConfig(record_), "Action's configuration not taken");
  if (record_.interactive()) {
    engine::SnapshotControlValue(nullptr);
    ReportIfFailed(engine::RunControlCallback(record_), "Action refused by its driver");
  }
  return Handled::Yes;
}

// An action whose condition asks for it is handed to its driver at every refresh.
Handled ActionControl::OnTick() {
  if (!CountDown()) return Handled::No;
  const bool periodic = engine::GetSuppressingQuestionId(record_.condition, record_.opcode) ==
                        engine::kPeriodicActionValue;
  if (periodic && record_.interactive()) {
    return HandledUnlessFailed(engine::CallDriverCallbackString(record_));
  }
  return Handled::Yes;
}

}  // namespace post
