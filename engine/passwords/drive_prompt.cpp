#include "engine/passwords/drive_prompt.h"

#include <algorithm>

#include "engine/hooks.h"
#include "engine/passwords/drive_security.h"
#include "engine/passwords/drive_table.h"
#include "engine/strings/hii_strings.h"
#include "engine/strings/text_metrics.h"
#include "engine/support/platform_services.h"
#include "engine/upcalls.h"
#include "platform/debug.h"
#include "platform/efi/console.h"
#include "platform/firmware.h"
#include "platform/secret.h"
#include "resources/string_id.h"

namespace engine {
namespace {

constexpr int kAttempts = 3;
constexpr uint32_t kInvalidDrivePasswordCode = 0x03051004;

enum class Outcome { Unlocked, StillLocked, AttemptsExpired };

size_t WidthOf(StringId text) { return GetStringWidthById(EngineHiiHandle(), text); }

Outcome AskForPassword(HddSecurityEntry& drive, size_t width, upcall::EntryCell cell) {
  const size_t prompt_width = std::max(WidthOf(StringId::EnterUserPassword), kDrivePasswordLength);
  char16_t entry[kDrivePasswordLength + 1] = {};
  const ScopeExit wipe{[&] { Wipe(AsMutableBytes(entry)); }};

  for (int attempt = 1; attempt <= kAttempts; ++attempt) {
    if (ReadSecurityStatus(drive) & ata_security::kCountExpired) return Outcome::AttemptsExpired;
    upcall::ShowPasswordMessage(prompt_width, StringId::EnterUserPassword,
                                {cell.column, cell.row - 1}, false);
    if (Failed(upcall::ReadMaskedLine(entry, cell))) break;
    if (Succeeded(UnlockDrive(drive, DrivePassword::User, entry))) return Outcome::Unlocked;
    if (attempt < kAttempts)
      upcall::ShowPasswordMessage(width, StringId::InvalidPassword, cell, true);
  }
  return Outcome::StillLocked;
}

void ClearConsole() {
  efi::SimpleTextOutputProtocol* out = SystemTable().con_out;
  if (!out) return;
  (void)out->EnableCursor(out, false);  // A console without a cursor has none to hide.
  ReportIfFailed(
      out->SetAttribute(out, efi::TextAttribute(efi::TextColor::White, efi::TextColor::Black)),
      "Colours not set");
  ReportIfFailed(out->ClearScreen(out), "Screen not cleared");
}

}  // namespace

void PromptHddPassword(HddSecurityEntry& drive) {
  CallHook(HookPostKeyCheck);
  if (efi::SimpleTextInputProtocol* in = SystemTable().con_in) {
    ReportIfFailed(in->Reset(in, false), "Console input not reset");
  }
  // Wide enough for a whole password in every language.
  const size_t width = std::max(WidthOf(StringId::PressEscForMasterPassword), kDrivePasswordLength);
  SignalProtocolGuid(kHddPromptStartGuid);
  const upcall::EntryCell cell = upcall::DrawPasswordBox(drive.display_name, width);

  const Outcome outcome = AskForPassword(drive, width, cell);
  if (outcome == Outcome::AttemptsExpired) {
    const size_t wider = WidthOf(StringId::PowerCycleToUnlockDrive);
    upcall::ShowPasswordMessage(wider, StringId::PowerCycleToUnlockDrive,
                                upcall::DrawPasswordBox(drive.display_name, wider), true);
  } else if (outcome == Outcome::StillLocked) {
    upcall::ShowPasswordMessage(width, StringId::DriveIsLocked, cell, true);
    // Only a record for the platform: without a status-code service there is nobody to tell.
    (void)ReportStatusCodeValue(efi::StatusCodeType::Error | efi::StatusCodeType::MajorError,
                                kInvalidDrivePasswordCode);
  }
  SignalProtocolGuid(kHddPromptEndGuid);
  ClearConsole();
}

}  // namespace engine
