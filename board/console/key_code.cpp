#include "board/console/key_code.h"

#include "platform/debug.h"
#include "platform/efi/console.h"
#include "platform/firmware.h"
#include "platform/protocol.h"
#include "platform/protocols/key_code.h"
#include "platform/protocols/setup_variable.h"
#include "platform/variable.h"

namespace board {
namespace {

// The console input that the service reads, found when it is installed.
efi::SimpleTextInputExProtocol* input = nullptr;

Status Reset(KeyCodeProtocol*, bool extended) { return input->Reset(input, extended); }

Status ReadKey(KeyCodeProtocol*, KeyRecord* key) {
  efi::KeyData data;
  TRY(input->ReadKeyStrokeEx(input, &data));
  *key = {ScanCode{std::to_underlying(data.key.scan_code)}, data.key.character, data.shift_state,
          data.toggle_state};
  return Status::Success;
}

void ApplyNumLockSetting() {
  const auto setup = GetVariableAs<SetupVariable>(SetupVariable::kName, SetupVariable::kGuid);
  if (!setup || !setup->num_lock_at_boot) return;
  const uint8_t state = efi::kToggleStateValid | efi::kNumLockActive;
  ReportIfFailed(input->SetState(input, &state), "board: Num Lock not set");
}

}  // namespace

Status InstallKeyCodes() {
  efi::Handle console = SystemTable().console_in_handle;
  input = HandleProtocol<efi::SimpleTextInputExProtocol>(console);
  if (!input) return Status::NotFound;
  ApplyNumLockSetting();
  // Installed, so it must outlive this call.
  static KeyCodeProtocol protocol{Reset, ReadKey, input->wait_for_key};
  return InstallProtocol(console, &protocol);
}

}  // namespace board
