#include "board/console/input_lock.h"

#include "platform/efi/console.h"
#include "platform/firmware.h"
#include "platform/protocol.h"

namespace board {
namespace {

using BasicInput = efi::SimpleTextInputProtocol;
using ExtendedInput = efi::SimpleTextInputExProtocol;

struct Lock {
  String password;  // empty while unlocked
  String typed;     // the last characters, as many as the password has
  ExtendedInput* input = nullptr;
  decltype(BasicInput::ReadKeyStroke) read_basic = nullptr;
  decltype(ExtendedInput::ReadKeyStrokeEx) read_extended = nullptr;
} lock;

void Unlock() {
  SystemTable().con_in->ReadKeyStroke = lock.read_basic;
  lock.input->ReadKeyStrokeEx = lock.read_extended;
  lock = {};
}

template <class Input, class Key>
Status SwallowKeys(Input*, Key*) {
  efi::KeyData data;
  while (IsInputLocked() && Succeeded(lock.read_extended(lock.input, &data))) {
    lock.typed += data.key.character;
    if (lock.typed.size() > lock.password.size()) lock.typed.erase(0, 1);
    if (lock.typed == lock.password) Unlock();
  }
  return Status::NotReady;
}

}  // namespace

Status LockInput(StringView password) {
  if (password.empty()) return Status::InvalidParameter;
  if (IsInputLocked()) {
    if (password != StringView{lock.password}) return Status::AlreadyStarted;
    Unlock();
    return Status::Success;
  }
  lock.input = HandleProtocol<ExtendedInput>(SystemTable().console_in_handle);
  if (!lock.input) return Status::NotFound;

  lock.password = password;
  lock.read_basic =
      std::exchange(SystemTable().con_in->ReadKeyStroke, SwallowKeys<BasicInput, efi::InputKey>);
  lock.read_extended =
      std::exchange(lock.input->ReadKeyStrokeEx, SwallowKeys<ExtendedInput, efi::KeyData>);
  return Status::Success;
}

bool IsInputLocked() { return !lock.password.empty(); }

}  // namespace board
