#include "post/textui/fields/string_edit_control.h"

#include <algorithm>

#include "engine/ifr/accessors.h"
#include "engine/message_templates.h"
#include "post/text/screen_buffer.h"
#include "post/text/screen_layout.h"
#include "post/text/text_layout.h"
#include "post/textui/fields/edit_popup.h"
#include "post/textui/page_services.h"
#include "post/widgets/message_box_control.h"

namespace post {

Status StringEditControl::Bind(const engine::ControlRecord& record) {
  TRY(PageControl::Bind(record));
  SetColors(colours_.normal_foreground, colours_.normal_background);
  record_.help = engine::GetHelpStringId(record.opcode);
  text_ = ReadStoredText();
  return Status::Success;
}

Status StringEditControl::Paint() {
  const engine::ConditionState state = Condition();
  if (state == engine::ConditionState::Hidden) return Status::Unsupported;
  const bool grey = state == engine::ConditionState::Grayed;
  text_ = ReadStoredText();

  const uint8_t focused_colours = colours_.selected_foreground | colours_.selected_background;
  uint8_t prompt_colours =
      (focused_ ? colours_.label_selected_foreground : colours_.label_normal_foreground) |
      background_;
  if (focused_ && text_.empty()) prompt_colours = focused_colours;
  uint8_t value_colours =
      focused_ ? focused_colours : colours_.label_normal_foreground | background_;
  if (grey) prompt_colours = value_colours = kGreyedForeground | background_;

  DrawPrompt(Prompt(), prompt_colours);
  const int room = area_.right() - ValueColumn();
  const std::vector<String> lines = WrapText(text_, room);
  if (area_.height <= 1 || lines.size() <= 1) {
    DrawText(ValueColumn(), area_.row, Abbreviate(text_, room), value_colours);
  } else {
    DrawMultiLineText({ValueColumn(), area_.row, room, area_.height}, text_, value_colours);
  }
  MarkRowsDirty(area_.row, area_.bottom() - 1);
  return grey ? kDrawnGrey : Status::Success;
}

Handled StringEditControl::OnAction(ActionRecord& action) {
  if (action.kind == ActionRecord::Kind::Ticks) return OnTick();
  if (Locked() || !IsSelect(action)) return Handled::No;
  return HandledUnlessFailed(Edit());
}

Status StringEditControl::Edit() {
  PopupEditControl popup;
  popup.SetText(text_);
  if (Failed(popup.Bind(record_))) return Status::Success;
  editing_ = true;
  const std::optional<SecretText> entered = RunEditPopup(popup);
  editing_ = false;
  if (!entered) return Status::Success;

  const size_t length = entered->size();
  if (length < engine::GetQuestionMinimum(record_.opcode) ||
      length > engine::GetQuestionMaximum(record_.opcode)) {
    ShowMessageBoxTemplate(engine::GetMessageTemplate(engine::Message::InvalidInputRange),
                           MessageBoxType::Ok);
    return Status::Aborted;
  }
  const String old_text = std::exchange(text_, String{entered->View()});
  const Status status = StoreValue(ElementBytes(StringView{text_}));
  if (Failed(status) && status != Status::Unsupported) {
    text_ = old_text;
    return Status::Aborted;
  }
  return Status::Success;
}

Result<int> StringEditControl::MeasureHeight(int frame_width) {
  const int indent = Layout().control_indent;
  const int value_rows = RowsOf(ReadStoredText(), frame_width - value_column_ - indent - 2);
  const int prompt_rows = RowsOf(Prompt(), value_column_ - Layout().prompt_gap);
  return std::max(value_rows, prompt_rows);
}

}  // namespace post
