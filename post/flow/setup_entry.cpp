#include "post/flow/setup_entry.h"

#include "engine/hooks.h"
#include "engine/passwords/setup_password.h"
#include "engine/services/setup_status.h"
#include "engine/strings/hii_strings.h"
#include "engine/support/platform_services.h"
#include "platform/debug.h"
#include "platform/protocols/post_services.h"
#include "platform/variable.h"
#include "post/flow/boot_flows.h"
#include "post/flow/system_password.h"
#include "post/gui_provider.h"
#include "post/input/key_reader.h"
#include "post/post_manager.h"
#include "post/screen/post_messages.h"
#include "post/screen/post_screen.h"
#include "post/upcalls.h"
#include "resources/string_id.h"

namespace post {
namespace {

using engine::State;
using Password = GuiProviderProtocol::Password;

constexpr size_t kPasswordAttempts = 3;
constexpr uint32_t kSetupEnteredCode = 0x03050007;
constexpr uint64_t kBootToFirmwareUi = 0x1;
constexpr Guid kCheckUserPasswordGuid{"EF08280A-BC68-491B-AB3B-592562DAE583"};

// Returns only once access has been granted.
void RequirePassword(Password which) {
  size_t attempts = kPasswordAttempts;
  if (GuiProviderProtocol* provider = DelegateToGuiProvider()) {
    State().password_access_level =
        AccessLevel{provider->PromptPassword(which, &attempts, nullptr)};
  } else {
    PromptSystemPassword(attempts);
  }
  if (State().password_access_level != AccessLevel::None) return;
  for (;;) WaitForKey();
}

}  // namespace

bool CheckPasswordAtBoot() {
  if (State().password_access_level != AccessLevel::None) return false;
  if (!engine::GetSetupPasswordState().user) return false;
  SavePostScreenForPrompt();
  RequirePassword(Password::User);
  return true;
}

bool RunCheckUserPassword() {
  const PasswordPolicyProtocol* policy = engine::PasswordPolicy();
  const bool waived =
      policy && policy->enabled && policy->prompt_at_boot != 1 &&
      GetVariableAs<uint8_t>(u"CheckUserPSW", kCheckUserPasswordGuid).value_or(0) == 0;
  return !waived && CheckPasswordAtBoot();
}

void CheckPasswordAtSetupEntry() {
  if (State().password_access_level != AccessLevel::None) return;
  if (engine::GetSetupPasswordState().admin) {
    RequirePassword(Password::Administrator);
  } else {
    RecordAccessLevel(AccessLevel::Administrator);
  }
}

void TellSetupRefused() {
  const String title = engine::GetHiiString(StringId::Warning);
  const String message = engine::GetHiiString(StringId::SetupRefusedForUser);
  ReportIfFailed(
      PostManager().PostMessageBox(title.c_str(), message.c_str(), MessageBoxType::Ok, nullptr),
      "Refused setup entry not told");
}

Status HandleOsIndications() {
  constexpr StringView kName = u"OsIndications";
  // A platform that publishes its own, and locks it, can still be asked for setup.
  const Status published = SetVariable(u"OsIndicationsSupported", efi::kGlobalVariableGuid,
                                       kVariableVolatile, AsBytes(kBootToFirmwareUi));
  if (Failed(published) && published != Status::WriteProtected) return published;

  uint32_t attributes = 0;
  Result<ByteVector> requests = GetVariable(kName, efi::kGlobalVariableGuid, &attributes);
  if (requests.error() == Status::NotFound) {
    return SetVariable(kName, efi::kGlobalVariableGuid, kVariableStored, AsBytes(uint64_t{0}));
  }
  if (!requests || !(LoadUnsigned(*requests) & kBootToFirmwareUi)) return requests.error();
  StoreBootFlow(BootFlow::FirmwareUi);
  requests->front() &= ~kBootToFirmwareUi;
  return SetVariable(kName, efi::kGlobalVariableGuid, attributes, *requests);
}

void PrepareEngineStart() {
  MessageArea() = {.bottom = kSmallScreenRows, .right = kSmallScreenColumns};
  ReportIfFailed(HandleOsIndications(), "Boot to setup not acknowledged");
}

void SignalSetupEntered() {
  // The notice is given once per boot.
  static bool signalled = false;
  if (std::exchange(signalled, true)) return;
  engine::SignalProtocolGuid(kSetupEnteredGuid);
  engine::CallHook(engine::HookSetupEntry, CheckPasswordAtSetupEntry);
  if (State().post_state == PostState::SetupRequested || State().post_state == PostState::InSetup) {
    upcall::SetGraphicsMode1024x768();
  }
  engine::SignalProtocolGuid(kSetupEnteredGuid);
  // Without a status-code service there is nowhere else to tell it.
  (void)ReportStatusCodeValue(efi::StatusCodeType::Progress, kSetupEnteredCode);
}

}  // namespace post
