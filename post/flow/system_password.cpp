#include "post/flow/system_password.h"

#include <algorithm>
#include <array>

#include "engine/passwords/setup_password.h"
#include "engine/strings/hii_strings.h"
#include "engine/support/platform_services.h"
#include "engine/variables/variable_cache.h"
#include "platform/debug.h"
#include "platform/protocols/guids.h"
#include "platform/secret.h"
#include "platform/variable.h"
#include "post/flow/post_keys.h"
#include "post/input/key_reader.h"
#include "post/popups/password_box.h"
#include "post/text/console.h"
#include "post/text/text_layout.h"
#include "resources/string_id.h"

namespace post {
namespace {

constexpr size_t kPasswordLength = engine::EngineVariable::kPasswordLength;
constexpr uint32_t kWaitingForInputCode = 0x03051006;
constexpr uint32_t kInvalidPasswordCode = 0x03051001;

// A user password without an administrator password grants everything.
AccessLevel LevelGrantedBy(StringView entered) {
  const auto stored = engine::ReadEngineVariable();
  if (!stored) return AccessLevel::None;
  if (engine::MatchesStoredPassword(stored->admin_password, entered)) {
    return AccessLevel::Administrator;
  }
  if (!engine::MatchesStoredPassword(stored->user_password, entered)) return AccessLevel::None;
  return engine::GetSetupPasswordState().admin ? AccessLevel::User : AccessLevel::Administrator;
}

AccessLevel ReadPasswords(EntryCell cell, size_t& attempts) {
  std::array<char16_t, kPasswordLength + 1> entry{};
  const ScopeExit wipe{[&entry] { Wipe(AsMutableBytes(entry)); }};
  while (attempts > 0) {
    const Status status = post::ReadMaskedLine(entry, cell);
    if (status == Status::Aborted) continue;
    if (status == Status::Timeout) break;
    entry.back() = u'\0';
    const AccessLevel level = LevelGrantedBy(entry.data());
    if (level != AccessLevel::None) return level;
    --attempts;
    post::ShowPasswordMessage(kPasswordLength, StringId::InvalidPassword, cell, attempts > 0);
  }
  return AccessLevel::None;
}

}  // namespace

AccessLevel PromptSystemPassword(size_t& attempts) {
  engine::SignalProtocolGuid(kPasswordPromptStartGuid);
  // Without a status-code service there is nowhere else to tell these.
  (void)ReportStatusCodeValue(efi::StatusCodeType::Progress, kWaitingForInputCode);
  CallPostKeyCheckHook();
  ResetConsoleInput();
  const SavedScreen covered = SaveScreenBuffer();

  const size_t message_width = TextColumns(engine::GetHiiString(StringId::InvalidPassword));
  const EntryCell cell =
      DrawPasswordBox(StringId::EnterPassword, std::max(message_width, kPasswordLength));
  const AccessLevel level = ReadPasswords(cell, attempts);
  if (level == AccessLevel::None) {
    engine::SignalProtocolGuid(kPasswordInvalidGuid);
    (void)ReportStatusCodeValue(efi::StatusCodeType::Error | efi::StatusCodeType::MajorError,
                                kInvalidPasswordCode);
    post::ShowPasswordMessage(kPasswordLength, StringId::InvalidPassword, cell, false);
  } else {
    ClearScreenAndConsole();
    FlushScreen();
    RecordAccessLevel(level);
    engine::SignalProtocolGuid(level == AccessLevel::User ? kUserPasswordValidGuid
                                                          : kAdminPasswordValidGuid);
  }
  engine::SignalProtocolGuid(kPasswordPromptEndGuid);
  Screen().current = *covered;
  return level;
}

void RecordAccessLevel(AccessLevel level) {
  engine::State().password_access_level = level;
  if (level == AccessLevel::None) return;
  const uint8_t restricted = level == AccessLevel::User;
  ReportIfFailed(engine::PublishVariable(u"SystemAccess", kSystemAccessGuid, kVariableBootOnly,
                                         AsBytes(restricted)),
                 "Access level not stored");
}

}  // namespace post
