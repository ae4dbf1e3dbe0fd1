#include "post/widgets/memo_control.h"

#include <algorithm>

#include "engine/expressions/conditions.h"
#include "engine/ifr/accessors.h"
#include "engine/strings/hii_strings.h"
#include "post/text/colour_scheme.h"
#include "post/text/screen_buffer.h"
#include "post/text/screen_layout.h"
#include "post/text/text_layout.h"

namespace post {

Status MemoControl::Bind(const engine::ControlRecord& record) {
  TRY(TextControlBase::Bind(record));
  background_ = CallGetColoursHook().background;
  foreground_ = 0;
  alignment_ = Alignment::Left;
  scroll_offset_ = 0;
  refresh_countdown_ = record.refresh_interval;
  return Status::Success;
}

Status MemoControl::Paint() {
  using engine::ConditionState;
  const ConditionState state =
      record_.condition ? engine::EvaluateControlCondition(record_) : ConditionState::Shown;
  if (state == ConditionState::Hidden) return Status::Unsupported;
  const uint8_t colours =
      state == ConditionState::Grayed ? kGreyedForeground | background_ : attribute();

  const std::vector<String> lines = Lines();
  if (lines.empty()) return Status::OutOfResources;
  const int hidden_lines = std::max(static_cast<int>(lines.size()) - area_.height, 0);
  const bool scrolls = scrollable_ && hidden_lines > 0;
  scroll_offset_ = scrolls ? std::min(scroll_offset_, hidden_lines) : 0;

  // A text that needs no scrolling also blanks the column of the help frame's scroll bar.
  const String blank_line(std::max(area_.width + (scrollable_ && !scrolls ? 1 : 0), 0), u' ');
  size_t line = scroll_offset_;
  for (int row = area_.row; row < area_.bottom(); ++row, ++line) {
    DrawText(area_.column, row, blank_line, colours);
    if (line >= lines.size()) continue;
    DrawAlignedText(area_.column, area_.right(), row, alignment_, lines[line], colours);
  }
  MarkRowsDirty(area_.row, area_.bottom());
  if (scrolls) FlushScreen();
  return Status::Success;
}

Handled MemoControl::OnAction(ActionRecord& action) {
  if (action.kind == ActionRecord::Kind::Ticks) return OnTick();
  if (!scrollable_ || !action.IsKey()) return Handled::No;

  const KeyAction meaning = action.Meaning();
  if (meaning == KeyAction::ScrollHelpUp || meaning == KeyAction::ScrollHelpDown) {
    scroll_offset_ = std::max(scroll_offset_ + (meaning == KeyAction::ScrollHelpUp ? -1 : 1), 0);
    Paint();
  }
  return Handled::No;  // The key goes on to the other objects all the same.
}

Result<int> MemoControl::MeasureHeight(int frame_width) {
  area_.width = frame_width - Layout().control_indent - 2;
  return CountLines();
}

Result<int> MemoControl::CountLines() const {
  const size_t count = Lines().size();
  if (count == 0) return Status::OutOfResources;
  return static_cast<int>(count);
}

Status MemoControl::SetAlignment(Alignment alignment) {
  if (alignment > Alignment::Right) return Status::InvalidParameter;
  alignment_ = alignment;
  return Status::Success;
}

std::vector<String> MemoControl::Lines() const {
  if (text_) return WrapText(*text_, area_.width);
  const StringId id = engine::GetTitleStringId(record_.opcode);
  return WrapText(engine::GetHiiString(record_.hii_handle, id), area_.width);
}

Handled MemoControl::OnTick() {
  if (refresh_countdown_ == 0) return Handled::No;
  if (--refresh_countdown_ != 0) return Handled::No;
  refresh_countdown_ = record_.refresh_interval;
  return Handled::Yes;
}

}  // namespace post
