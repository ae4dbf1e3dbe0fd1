#include "post/textui/controls/prompt_item_control.h"

#include "post/text/screen_buffer.h"
#include "post/text/text_layout.h"

namespace post {

Status PromptItemControl::Paint() { return PaintPromptRow(); }

Handled PromptItemControl::OnAction(ActionRecord& action) {
  if (!IsSelect(action)) return Handled::No;
  Report(notify::Activated{});
  return Handled::Yes;
}

Status PromptItemControl::PaintPromptRow() {
  const engine::ConditionState state = Condition();
  if (state == engine::ConditionState::Hidden) return Status::Unsupported;
  const bool grey = state == engine::ConditionState::Grayed;
  const uint8_t foreground = grey       ? kGreyedForeground
                             : focused_ ? colours_.label_selected_foreground
                                        : colours_.label_normal_foreground;
  const uint8_t colours = foreground | colours_.normal_background;
  const String prompt = Prompt();
  if (area_.height <= 1) {
    DrawText(area_.column, area_.row, CutToColumns(prompt, area_.width), colours);
  } else {
    DrawMultiLineText(area_, prompt, colours);
  }
  MarkRowsDirty(area_.row, area_.bottom() - 1);
  return grey ? kDrawnGrey : Status::Success;
}

}  // namespace post
