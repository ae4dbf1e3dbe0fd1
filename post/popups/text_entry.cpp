#include "post/popups/text_entry.h"

#include <algorithm>
#include <memory>

#include "engine/strings/hii_strings.h"
#include "platform/firmware.h"
#include "platform/text.h"
#include "post/text/console.h"
#include "post/text/text_layout.h"
#include "post/widgets/popup_backdrop.h"
#include "post/widgets/popup_edit_control.h"

namespace post {
namespace {

constexpr int kPromptGap = 2;
constexpr int kBrackets = 2;
constexpr int kSideMargins = 8;

// One row of the popup, "prompt  [text]". Its column is that of the opening bracket.
class FieldControl : public PopupEditControl {
 public:
  FieldControl(const TextEntryField& field, String prompt) {
    SetTitle(std::move(prompt));
    SetMasked(field.masked != 0);
    SetText({field.text, std::find(field.text, field.text + field.max_length, u'\0')});
    SetMaxLength(field.max_length);
    Resize(field.max_length, 1);
  }

  int PromptColumns() const { return TextColumns(title_); }

  Status Paint() override {
    const String text{CutToColumns(ShownText(), area_.width)};
    const int used = TextColumns(text);
    DrawText(area_.column - kPromptGap - PromptColumns(), area_.row, title_, attribute());
    PutGlyph(u'[', area_.column, area_.row, attribute());
    DrawText(area_.column + 1, area_.row, text + String(area_.width - used, u' '),
             focused_ ? kHighlightAttribute : attribute());
    PutGlyph(u']', area_.right() + 1, area_.row, attribute());
    cursor_ = {area_.column + 1 + used, area_.row};
    return Status::Success;
  }

  void PlaceCursor() const {
    if (text().size() >= max_length()) return HideCursor();
    ShowCursorAt(cursor_.column, cursor_.row);
  }
};

class TextEntryPopup {
 public:
  TextEntryPopup(efi::HiiHandle strings, StringId title, std::span<TextEntryField> fields,
                 TextEntryFilter filter)
      : fields_(fields), filter_(filter) {
    int prompt_width = 0;
    int field_width = 0;
    for (const TextEntryField& field : fields) {
      controls_.push_back(
          std::make_unique<FieldControl>(field, engine::GetHiiString(strings, field.prompt)));
      prompt_width = std::max(prompt_width, controls_.back()->PromptColumns());
      field_width = std::max<int>(field_width, field.max_length);
    }
    const String title_text = engine::GetHiiString(strings, title);
    const int row_width = prompt_width + kPromptGap + field_width + kBrackets;
    const int width = std::max(row_width, TextColumns(title_text)) + kSideMargins;
    field_offset_ = (width - row_width) / 2 + prompt_width + kPromptGap;
    window_.SetTitle(title_text);
    window_.Resize(width, static_cast<int>(fields.size()) + 2);
  }

  bool FitsScreen() const {
    return window_.area().width <= ScreenColumns() - 2 && window_.area().height <= ScreenRows() - 2;
  }

  Status RunTextEntryLoop() {
    InputActionSource input;
    const size_t last = controls_.size() - 1;
    for (;;) {
      DrawTextEntryPopup();
      ActionRecord& action = input.NextAction();
      if (!action.IsKey()) continue;
      switch (action.Meaning()) {
        case KeyAction::Up: focus_ -= focus_ > 0 ? 1 : 0; break;
        case KeyAction::Down:
        case KeyAction::Tab: focus_ = std::min(focus_ + 1, last); break;
        case KeyAction::Home: focus_ = 0; break;
        case KeyAction::End: focus_ = last; break;
        case KeyAction::Escape: return Status::Aborted;
        case KeyAction::Enter:
          if (focus_++ == last) return Status::Success;
          break;
        // A key that the field does not take is dropped.
        case KeyAction::Backspace: (void)controls_[focus_]->OnAction(action); break;
        default:
          if (PassesFilter(action.key.character)) (void)controls_[focus_]->OnAction(action);
      }
    }
  }

  void CopyTextsBack() const {
    for (size_t i = 0; i < fields_.size(); ++i) {
      const StringView text = controls_[i]->text();
      *std::copy(text.begin(), text.end(), fields_[i].text) = u'\0';
    }
  }

 private:
  void DrawTextEntryPopup() {
    (void)window_.Paint();  // The window is never hidden.
    const CellRect& box = window_.area();
    for (size_t i = 0; i < controls_.size(); ++i) {
      controls_[i]->MoveTo(box.column + field_offset_, box.row + 1 + static_cast<int>(i));
      // Each field takes the focus and is shown: neither fails for a popup field.
      (void)controls_[i]->Focus(i == focus_);
      (void)controls_[i]->Paint();
    }
    MarkRowsDirty(box.row, box.bottom());
    FlushScreen();
    controls_[focus_]->PlaceCursor();
  }

  bool PassesFilter(char16_t character) const {
    if (character == 0) return true;
    if (character < u' ') return false;
    const bool is_letter = IsUpper(character) || IsLower(character);
    switch (fields_[focus_].filter) {
      case TextEntryField::Filter::Digits: return IsDigit(character);
      case TextEntryField::Filter::Letters: return is_letter;
      case TextEntryField::Filter::LettersAndDigits: return is_letter || IsDigit(character);
      case TextEntryField::Filter::Caller:
        return !filter_ || filter_(static_cast<uint16_t>(focus_), character,
                                   SecretText{controls_[focus_]->text()}.c_str());
      default: return true;
    }
  }

  std::span<TextEntryField> fields_;
  TextEntryFilter filter_;
  PopupWindow window_;
  std::vector<std::unique_ptr<FieldControl>> controls_;
  int field_offset_ = 0;
  size_t focus_ = 0;
};

}  // namespace

Status RunTextEntryPopup(efi::HiiHandle strings, StringId title, std::span<TextEntryField> fields,
                         TextEntryFilter filter) {
  if (!strings) return Status::Unsupported;
  const auto is_unusable = [](const TextEntryField& field) {
    return !field.text || field.max_length == 0;
  };
  if (fields.empty() || std::any_of(fields.begin(), fields.end(), is_unusable)) {
    return Status::InvalidParameter;
  }

  const ApplicationTplScope tpl;
  const CursorScope cursor;
  const PopupBackdrop backdrop{PopupBackdrop::Restore::Always};
  TextEntryPopup popup{strings, title, fields, filter};
  if (!popup.FitsScreen()) return Status::Unsupported;
  const Status status = popup.RunTextEntryLoop();
  HideCursor();
  if (Succeeded(status)) popup.CopyTextsBack();
  return status;
}

}  // namespace post
