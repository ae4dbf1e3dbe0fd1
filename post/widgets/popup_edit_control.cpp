#include "post/widgets/popup_edit_control.h"

#include <algorithm>

#include "engine/hooks.h"
#include "engine/ifr/accessors.h"
#include "engine/strings/hii_strings.h"
#include "platform/text.h"
#include "post/input/key_map.h"
#include "post/text/text_layout.h"

namespace post {
namespace {

constexpr char16_t kMaskCharacter = u'*';

}  // namespace

PopupEditControl::~PopupEditControl() { RestoreScreenBuffer(std::move(saved_screen_)); }

Status PopupEditControl::Bind(const engine::ControlRecord& record) {
  TRY(PopupWindow::Bind(record));
  if (title_.empty()) {
    title_ = engine::GetHiiString(record.hii_handle, engine::GetPromptStringId(record.opcode));
  }
  SetMaxLength(engine::GetQuestionMaximum(record.opcode));

  const int length = static_cast<int>(max_length_);
  const int wanted = std::max(TextColumns(title_), length) + kPadding;
  const int width = std::min(wanted, ScreenColumns() - kScreenMargin);
  const int extra_title_rows = (wanted - 1) / width;
  Resize(width, extra_title_rows + length / width + 3);
  saved_screen_ = SaveScreenBuffer();
  return Status::Success;
}

Status PopupEditControl::Paint() {
  TRY(PopupWindow::Paint());
  const int left = area_.column + 1;
  const int width = area_.width - 2;
  const int last_row = area_.bottom() - 2;
  int row = last_row - static_cast<int>(max_length_) / area_.width;
  cursor_ = {left, row};
  for (const String& line : WrapText(ShownText(), width)) {
    if (row > last_row) break;
    DrawText(left, row, line);
    const int columns = TextColumns(line);
    cursor_ = columns < width ? Cell{left + columns, row} : Cell{left, row + 1};
    ++row;
  }
  MarkRowsDirty(area_.row, area_.bottom());
  return Status::Success;
}

Handled PopupEditControl::OnAction(ActionRecord& action) {
  const bool is_click = action.kind == ActionRecord::Kind::Mouse;
  if (!action.IsKey() && !is_click) return Handled::No;

  KeyAction meaning = action.Meaning();
  const bool presses = meaning == KeyAction::LeftClick || meaning == KeyAction::Enter;
  if (is_click && presses && IsOutside(action.mouse)) meaning = KeyAction::Escape;

  switch (meaning) {
    case KeyAction::Left:
    case KeyAction::Right:
    case KeyAction::Up:
    case KeyAction::Down:
    case KeyAction::Tab: break;
    case KeyAction::Enter: Accept(); break;
    case KeyAction::Escape: Cancel(); break;
    case KeyAction::Backspace:
      if (text_.empty()) break;
      BeginEdit();
      text_.PopBack();
      break;
    default:
      if (!is_click) Type(action.key);
  }
  return HandledUnlessFailed(Paint());
}

void PopupEditControl::SetMaxLength(size_t length) {
  max_length_ = length;
  while (text_.size() > length) text_.PopBack();
}

String PopupEditControl::ShownText() const {
  return masked_ ? String(text_.size(), kMaskCharacter) : String{text_.View()};
}

bool PopupEditControl::IsOutside(const MouseAction& click) const {
  const int row = static_cast<int>(click.row);
  const int column = static_cast<int>(click.column);
  return row < area_.row || row > area_.bottom() || column < area_.column || column > area_.right();
}

void PopupEditControl::Accept() {
  editing_ = false;
  Report(notify::ValueChanged{record_.variable, engine::GetQuestionVarOffset(record_),
                              engine::GetQuestionStorageWidth(record_.opcode),
                              ElementBytes(text_.View())});
}

void PopupEditControl::Cancel() {
  if (std::exchange(editing_, false)) text_ = previous_text_;
  Report(notify::Cancelled{});
}

void PopupEditControl::Type(const KeyRecord& key) {
  const bool has_character = key.character != 0 && key.character != u'\r';
  // Such a key is no typing mistake.
  if (!has_character && ChangesOnlyKeyboardState(key)) return;
  const bool allowed = masked_ ? IsPrintableAscii(key.character) : has_character;
  if (!allowed || text_.size() >= max_length_) return engine::CallHook(engine::HookMaskedInput);
  BeginEdit();
  text_.PushBack(key.character);
}

void PopupEditControl::BeginEdit() {
  if (!std::exchange(editing_, true)) previous_text_ = text_;
}

}  // namespace post
