#include "post/textui/controls/text_control.h"

#include <algorithm>

#include "engine/strings/hii_strings.h"
#include "post/text/screen_buffer.h"
#include "post/text/screen_layout.h"

namespace post {

Status TextControl::Paint() {
  const engine::ConditionState state = Condition();
  if (state == engine::ConditionState::Hidden) return Status::Unsupported;
  const String second = SecondText();
  const uint8_t colours = kGreyedForeground | colours_.background;
  DrawPrompt(Prompt(), colours);
  DrawMultiLineText({ValueColumn(), area_.row, area_.right() - ValueColumn(), area_.height}, second,
                    colours);
  MarkRowsDirty(area_.row, area_.bottom() - 1);
  return state == engine::ConditionState::Grayed ? kDrawnGrey : Status::Success;
}

Handled TextControl::OnAction(ActionRecord& action) {
  return HandledIf(action.kind == ActionRecord::Kind::Ticks && CountDown());
}

Result<int> TextControl::MeasureHeight(int frame_width) {
  const int value_rows = RowsOf(SecondText(), frame_width - value_column_ - 2);
  const int prompt_rows = RowsOf(Prompt(), value_column_ - Layout().control_indent);
  return std::max(value_rows, prompt_rows);
}

String TextControl::SecondText() const {
  return engine::GetHiiString(record_.hii_handle, record_.opcode.As<ifr::Text>().second_text);
}

}  // namespace post
