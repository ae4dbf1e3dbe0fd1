#include "post/textui/fields/password_control.h"

#include "engine/ifr/accessors.h"
#include "engine/message_templates.h"
#include "engine/passwords/setup_password.h"
#include "engine/questions/callbacks.h"
#include "engine/strings/hii_strings.h"
#include "platform/debug.h"
#include "platform/text.h"
#include "post/text/screen_buffer.h"
#include "post/text/text_layout.h"
#include "post/textui/fields/edit_popup.h"
#include "post/widgets/message_box_control.h"
#include "resources/string_id.h"

namespace post {
namespace {

using engine::Message;

uint8_t Show(Message message, MessageBoxType type = MessageBoxType::Ok) {
  return ShowMessageBoxTemplate(engine::GetMessageTemplate(message), type);
}

bool KeepsUpperCase(const engine::ControlRecord& record) {
  return record.variable == engine::variable::kEngine ||
         record.variable == engine::variable::kDriveSecurity;
}

}  // namespace

Status PasswordControl::Bind(const engine::ControlRecord& record) {
  TRY(PageControl::Bind(record));
  record_.help = engine::GetHelpStringId(record.opcode);
  return Status::Success;
}

Status PasswordControl::Paint() {
  const engine::ConditionState state = Condition();
  if (state == engine::ConditionState::Hidden) return Status::Unsupported;
  const bool grey = state == engine::ConditionState::Grayed;
  uint8_t colours = focused_ ? colours_.selected_foreground | colours_.selected_background
                             : colours_.normal_foreground | colours_.normal_background;
  if (grey) colours = kGreyedForeground | colours_.normal_background;
  const String prompt = Prompt();
  if (area_.height < 2) {
    DrawText(area_.column, area_.row, CutToColumns(prompt, area_.width), colours);
  } else {
    DrawMultiLineText(area_, prompt, colours);
  }
  MarkRowsDirty(area_.row, area_.bottom() - 1);
  return grey ? kDrawnGrey : Status::Success;
}

Handled PasswordControl::OnAction(ActionRecord& action) {
  if (!IsSelect(action)) return Handled::No;
  ChangePasswordFlow();
  return Handled::Yes;
}

void PasswordControl::ChangePasswordFlow() {
  const bool is_set = engine::IsStringQuestionSet(record_);
  if (is_set) {
    const std::optional<SecretText> current = Ask(StringId::EnterCurrentPassword);
    if (!current) return;
    if (!engine::VerifyPassword(record_, current->View())) {
      Show(Message::InvalidPassword);
      return;
    }
  }
  std::optional<SecretText> entered = Ask(StringId::CreateNewPassword);
  if (!entered) return;
  const bool drive = record_.variable == engine::variable::kDriveSecurity;
  while (entered->empty() && is_set && !drive) {
    if (Show(Message::ClearOldPassword, MessageBoxType::YesNo) == kAnswerOk) return Accept({});
    entered = Ask(StringId::CreateNewPassword);
    if (!entered) return;
  }
  if (entered->empty() && !drive) {
    Show(Message::InvalidPassword);
    return;
  }
  const size_t length = entered->size();
  if (!entered->empty() && (length < engine::GetQuestionMinimum(record_.opcode) ||
                            length > engine::GetQuestionMaximum(record_.opcode))) {
    Show(Message::InvalidInputRange);
    return;
  }
  const std::optional<SecretText> confirmed = Ask(StringId::ConfirmNewPassword);
  if (!confirmed) return;
  if (*confirmed != *entered) {
    Show(Message::InvalidPassword);
    return;
  }
  Accept(*entered);
}

std::optional<SecretText> PasswordControl::Ask(StringId prompt) {
  PopupEditControl popup;
  popup.SetTitle(engine::GetHiiString(engine::EngineHiiHandle(), prompt));
  popup.SetMasked(true);
  if (Failed(popup.Bind(record_))) return std::nullopt;
  std::optional<SecretText> text = RunEditPopup(popup);
  if (text && KeepsUpperCase(record_)) engine::UpperCasePassword(text->Characters());
  return text;
}

void PasswordControl::Accept(const SecretText& text) {
  accepted_ = text;
  engine::SnapshotControlValue(&record_);
  engine::SnapshotEditedValue(record_, text.View());
  Report(notify::PasswordChanged{text.View()});
  if (record_.interactive())
    ReportIfFailed(engine::RunControlCallback(record_), "Password refused by its driver");
  editing_ = false;
}

}  // namespace post
