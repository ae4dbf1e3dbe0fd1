#include "post/textui/controls/reset_button_control.h"

#include "engine/forms/model.h"
#include "engine/variables/defaults.h"

namespace post {

Handled ResetButtonControl::OnAction(ActionRecord& action) {
  const bool enter = action.IsKey() && action.Meaning() == KeyAction::Enter;
  const bool click =
      action.kind == ActionRecord::Kind::Mouse && action.Meaning() == KeyAction::Enter;
  if (!enter && !click) return Handled::No;
  const engine::PageRecord* page = engine::GetPageRecord(record_.page);
  if (record_.opcode.code() != ifr::Op::ResetButton || !page) return Handled::No;
  return HandledUnlessFailed(
      engine::ApplyControlDefaults(*page, record_.opcode.As<ifr::ResetButton>().default_id));
}

}  // namespace post
