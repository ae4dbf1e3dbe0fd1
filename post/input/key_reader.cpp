#include "post/input/key_reader.h"

#include "platform/debug.h"
#include "platform/efi/console.h"
#include "platform/firmware.h"
#include "platform/protocol.h"
#include "platform/protocols/key_code.h"

namespace post {
namespace {

constexpr size_t kPollMicroseconds = 1000;
constexpr int kPollsPerTimeout = 50;

template <class Protocol>
Protocol* OnConsoleInput() {
  const efi::Handle handle = SystemTable().console_in_handle;
  return handle ? HandleProtocol<Protocol>(handle) : nullptr;
}

KeyRecord ToRecord(const efi::KeyData& data) {
  return {data.key.scan_code, data.key.character, data.shift_state, data.toggle_state};
}

Result<KeyRecord> ReadFromBestInput() {
  if (auto* key_code = OnConsoleInput<KeyCodeProtocol>()) {
    KeyRecord key;
    TRY(key_code->ReadKey(key_code, &key));
    return key;
  }
  efi::KeyData data;
  if (auto* extended = OnConsoleInput<efi::SimpleTextInputExProtocol>()) {
    TRY(extended->ReadKeyStrokeEx(extended, &data));
  } else if (auto* plain = SystemTable().con_in) {
    TRY(plain->ReadKeyStroke(plain, &data.key));
  } else {
    return Status::NotReady;
  }
  return ToRecord(data);
}

}  // namespace

std::optional<KeyRecord> ReadNextKey() {
  const Result<KeyRecord> key = ReadFromBestInput();
  if (!key || (key->IsEmpty() && (key->toggle_state & kKeyStateExposed))) return std::nullopt;
  return *key;
}

std::optional<KeyRecord> ReadKey() {
  const std::optional<KeyRecord> key = ReadNextKey();
  if (key && OnConsoleInput<KeyCodeProtocol>()) {
    while (ReadNextKey()) {
    }
  }
  return key;
}

// Polled, because WaitForEvent is refused above TPL_APPLICATION.
std::optional<KeyRecord> ReadKeyWithTimeout() {
  for (int poll = 0; poll < kPollsPerTimeout; ++poll) {
    if (const auto key = ReadKey()) return key;
    (void)BootServices().Stall(kPollMicroseconds);  // Stall has no failure to give.
  }
  return std::nullopt;
}

KeyRecord WaitForKey() {
  for (;;) {
    if (const auto key = ReadNextKey()) return *key;
    (void)BootServices().Stall(kPollMicroseconds);  // As above.
  }
}

void ResetConsoleInput() {
  if (auto* input = SystemTable().con_in) {
    ReportIfFailed(input->Reset(input, false), "Console input not reset");
  }
}

}  // namespace post
