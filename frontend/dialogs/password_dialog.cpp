#include "frontend/dialogs/password_dialog.h"

#include <optional>

#include "engine/ifr/accessors.h"
#include "engine/message_templates.h"
#include "engine/passwords/drive_security.h"
#include "engine/passwords/setup_password.h"
#include "engine/questions/callbacks.h"
#include "engine/variables/variable_index.h"
#include "frontend/dialogs/message_box.h"
#include "frontend/elements/window.h"
#include "frontend/pages/page_refresh.h"
#include "platform/secret.h"
#include "resources/string_id.h"
#include "resources/styles/password_dialog.h"

namespace frontend {
namespace {

namespace password = style::password;
using engine::ControlRecord;

enum class CheckResult : uint8_t { Stored, ClearAsked, Invalid, WrongCurrent, NoResult, Refused };

// What the user has typed. Every way out of the dialog wipes it.
struct TypedPasswords {
  SecretText current;
  SecretText fresh;
  SecretText confirmation;

  void Wipe() {
    current.Clear();
    fresh.Clear();
    confirmation.Clear();
  }
};

struct PasswordDialog {
  Window window{Window::Kind::Overlay, Window::InputPanel::Yes};
  std::optional<ControlRecord> question;
  TypedPasswords typed;
  bool current_required = false;
};

PasswordDialog& Dialog() {
  // The dialog's own state, made on first use and reached only through this function.
  static PasswordDialog dialog;
  return dialog;
}

bool IsDrivePassword(const ControlRecord& question) {
  return question.variable == engine::variable::kDriveSecurity;
}

size_t CapacityOf(const ControlRecord& question) {
  return engine::GetQuestionStorageWidth(question.opcode) / sizeof(char16_t);
}

bool IsPasswordSet(const ControlRecord& question) {
  if (IsDrivePassword(question)) return !Failed(engine::CheckHddPasswordAccess(question));
  return engine::IsStringQuestionSet(question);
}

// The window, its fields and the typing all go; the controls take their own copies with them.
void ClosePasswordDialog(bool show_return_window = true) {
  PasswordDialog& dialog = Dialog();
  dialog.typed.Wipe();
  dialog.window.FreeElementTree();
  if (show_return_window) ShowReturnWindow();
}

void OnPasswordKey(SecretText& text, const ActionEvent& event) {
  if (!event.key) return;
  if (event.code == toolkit::EventOfKey(KeyAction::Backspace)) {
    if (!text.empty()) text.PopBack();
    return;
  }
  const char16_t character = *event.key;
  constexpr char16_t kFirstPrintable = 0x20;
  constexpr char16_t kLastPrintable = 0x7E;
  const bool printable = character >= kFirstPrintable && character <= kLastPrintable;
  if (!printable || !Dialog().question || text.size() >= CapacityOf(*Dialog().question)) {
    *event.key = toolkit::kRefusedKey;
    return;
  }
  text.PushBack(character);
}

ElementTemplate PasswordField(StyleKey style, SecretText& text, bool shown) {
  const auto limit = static_cast<uint16_t>(CapacityOf(*Dialog().question));
  return {ElementType::EditBox,
          style,
          ValueKind::Password,
          {.value = [] { return String{}; },
           .options = [limit] { return toolkit::TextLimits{0, limit}; },
           .state = [shown] { return shown ? ControlState::Normal : ControlState::Hidden; },
           .on_key = [&text](const ActionEvent& event) { OnPasswordKey(text, event); }}};
}

// The text as the question keeps it: the engine's own and the drives' passwords know no case.
SecretText Normalised(const ControlRecord& question, const SecretText& typed) {
  SecretText text{typed.View().substr(0, CapacityOf(question))};
  if (engine::IsEncodedPassword(question)) engine::UpperCasePassword(text.Characters());
  return text;
}

bool IsCurrentPassword(const ControlRecord& question, const SecretText& current) {
  if (IsDrivePassword(question)) {
    return !Failed(engine::CheckHddPasswordAccess(question, current.View()));
  }
  return engine::VerifyPassword(question, current.View());
}

bool FitsLimits(const ControlRecord& question, const SecretText& text) {
  return text.size() >= engine::GetQuestionMinimum(question.opcode) &&
         text.size() <= engine::GetQuestionMaximum(question.opcode);
}

// Stores the text, empty to clear the password. A drive always takes it; the question's driver
// may refuse it, and the cache then keeps the old one.
CheckResult StorePassword(const ControlRecord& question, const SecretText& text) {
  engine::SnapshotControlValue(&question);
  engine::SnapshotEditedValue(question, text.View());
  bool stored = true;
  if (IsDrivePassword(question)) {
    // The drive's answer shows in its security status, which is read again below.
    (void)engine::ApplyHddPasswordChange(question, text.View());
  } else {
    stored = !Failed(engine::StorePassword(question, text.View()));
  }
  engine::RefreshHddSecurityVariable();
  if (!stored) return CheckResult::NoResult;
  return engine::DriverAcceptsChange(question) ? CheckResult::Stored : CheckResult::Refused;
}

CheckResult CheckAndStorePassword(const ControlRecord& question, const TypedPasswords& typed,
                                  bool current_required) {
  const SecretText current = Normalised(question, typed.current);
  const SecretText fresh = Normalised(question, typed.fresh);
  const SecretText confirmation = Normalised(question, typed.confirmation);

  if (!current.empty()) {
    if (!IsCurrentPassword(question, current)) return CheckResult::WrongCurrent;
    if (fresh.empty() && confirmation.empty() && !IsDrivePassword(question)) {
      return CheckResult::ClearAsked;
    }
  } else if (current_required) {
    return CheckResult::Invalid;
  }
  if (!FitsLimits(question, fresh) || !FitsLimits(question, confirmation) ||
      fresh != confirmation) {
    return CheckResult::Invalid;
  }
  return StorePassword(question, confirmation);
}

void Ask(const engine::MessageBoxTemplate& question, MessageAction action) {
  ClosePasswordDialog(false);
  AskInMessageBox(question, action);
}

// Every result but a stored password leaves the dialog for a message box.
void AnswerCheck(CheckResult result) {
  switch (result) {
    case CheckResult::Stored: ClosePasswordDialog(); return RefreshCurrentPage();
    case CheckResult::ClearAsked:
      return Ask(engine::GetMessageTemplate(engine::Message::ClearOldPassword),
                 MessageAction::ClearPassword);
    case CheckResult::Invalid:
      return Ask(engine::GetMessageTemplate(engine::Message::InvalidPassword),
                 MessageAction::BackToPassword);
    case CheckResult::WrongCurrent:
      return Ask({StringId::Error, StringId::InvalidCurrentPassword},
                 MessageAction::BackToPassword);
    // The question's store took nothing, or its driver would not have it: the user hears so and
    // may try again.
    case CheckResult::NoResult:
      return Ask({StringId::Error, StringId::PasswordNotStored}, MessageAction::BackToPassword);
    case CheckResult::Refused:
      return Ask({StringId::Error, StringId::PasswordRefused}, MessageAction::BackToPassword);
  }
}

void OnPasswordOk() {
  PasswordDialog& dialog = Dialog();
  if (!dialog.question) return;
  AnswerCheck(CheckAndStorePassword(*dialog.question, dialog.typed, dialog.current_required));
}

void BuildPasswordDialog() {
  PasswordDialog& dialog = Dialog();
  dialog.typed.Wipe();
  dialog.current_required = IsPasswordSet(*dialog.question);
  const bool current = dialog.current_required;
  // clang-format off
  dialog.window.Build(Popup(style::kFullScreen, {.on_escape = [] { ClosePasswordDialog(); }}, {
      Image(style::kVeil),
      Image(password::kBand),
      Image(password::kBandRule),
      Label(password::kTitle, StringId::EnterPassword),
      OnlyIf(current, Label(password::kCurrentLabel, StringId::EnterCurrentPassword)),
      PasswordField(password::kCurrentField, dialog.typed.current, current),
      Label(current ? password::kNewLabel : password::kFirstNewLabel, StringId::CreateNewPassword),
      PasswordField(current ? password::kNewField : password::kFirstNewField, dialog.typed.fresh,
                    true),
      Label(current ? password::kConfirmLabel : password::kFirstConfirmLabel,
            StringId::ConfirmNewPassword),
      PasswordField(current ? password::kConfirmField : password::kFirstConfirmField,
                    dialog.typed.confirmation, true),
      Button(password::kOk, StringId::Ok, OnPasswordOk),
      Button(password::kCancel, StringId::Cancel, [] { ClosePasswordDialog(); }),
  }));
  // clang-format on
}

}  // namespace

void OpenPasswordDialog(const ControlRecord& question) {
  Dialog().question = question;
  BuildPasswordDialog();
  ShowWindow(Dialog().window);
}

void ClearPasswordOfDialog() {
  PasswordDialog& dialog = Dialog();
  if (!dialog.question) return ClosePasswordDialog();
  AnswerCheck(StorePassword(*dialog.question, SecretText{}));
}

void ReopenPasswordDialog() {
  if (Dialog().question) OpenPasswordDialog(*Dialog().question);
}

}  // namespace frontend
