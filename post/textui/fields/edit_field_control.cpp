#include "post/textui/fields/edit_field_control.h"

#include <algorithm>

#include "engine/ifr/accessors.h"
#include "platform/text.h"
#include "post/text/screen_buffer.h"
#include "post/text/text_layout.h"

namespace post {
namespace {

// A field of a narrow store still shows a few digits.
constexpr size_t kNarrowFieldCharacters = 4;
constexpr size_t kCharactersPerByte = 3;

}  // namespace

Status EditFieldControl::Bind(const engine::ControlRecord& record) {
  TRY(PageControl::Bind(record));
  if (max_characters_ == 0) {
    const size_t width = engine::GetQuestionStorageWidth(record.opcode);
    max_characters_ = width < 2 ? kNarrowFieldCharacters : width * kCharactersPerByte;
  }
  if (record.opcode.code() == ifr::Op::Password) mask_ = u'*';
  return Status::Success;
}

Status EditFieldControl::Paint() {
  const uint8_t prompt_colours =
      (focused_ ? colours_.label_selected_foreground : colours_.label_normal_foreground) |
      colours_.normal_background;
  DrawPrompt(Prompt(), prompt_colours);

  const uint8_t field_colours =
      focused_ ? (editing_ ? colours_.edit_foreground : colours_.selected_foreground) |
                     colours_.edit_background
               : colours_.normal_foreground | colours_.normal_background;
  const int field_width =
      std::max(std::min(static_cast<int>(max_characters_), area_.width - value_column_ - 2), 0);
  DrawText(ValueColumn(), area_.row, String(field_width, u' '), field_colours);
  const String shown = mask_ ? String(TextColumns(text_), mask_) : text_;
  DrawText(ValueColumn(), area_.row, CutToColumns(shown, field_width), field_colours);
  MarkRowsDirty(area_.row, area_.bottom() - 1);
  FlushScreen();
  return Status::Success;
}

Handled EditFieldControl::OnAction(ActionRecord& action) {
  if (!action.IsKey()) return Handled::No;
  switch (action.Meaning()) {
    case KeyAction::Left:
    case KeyAction::Right: return HandledIf(editing_);
    case KeyAction::Up:
    case KeyAction::Down:
    case KeyAction::Escape:
      if (!editing_) return Handled::No;
      CancelEdit();
      return HandledUnlessFailed(Paint());
    case KeyAction::Enter:
      if (Failed(Commit())) return Handled::No;
      return HandledUnlessFailed(Paint());
    case KeyAction::Backspace:
      if (text_.empty()) return Handled::No;
      BeginEdit();
      text_.pop_back();
      return HandledUnlessFailed(Paint());
    default: break;
  }
  if (action.key.scan_code != ScanCode::None || action.key.character == 0) return Handled::No;
  if (record_.type != engine::ControlType::Numeric) return Handled::No;
  if (editing_ && text_.size() >= max_characters_) return Handled::No;
  if (!editing_) {
    BeginEdit();
    text_.clear();
  }
  text_.push_back(action.key.character);
  return HandledUnlessFailed(Paint());
}

Status EditFieldControl::Focus(bool focus) {
  TRY(PageControl::Focus(focus));
  if (!focus) CancelEdit();
  return Status::Success;
}

Status EditFieldControl::Commit() {
  editing_ = false;
  return StoreValue(ElementBytes(StringView{text_}));
}

void EditFieldControl::BeginEdit() {
  if (!std::exchange(editing_, true)) saved_text_ = text_;
}

void EditFieldControl::CancelEdit() {
  if (std::exchange(editing_, false)) text_ = saved_text_;
}

}  // namespace post
