// The engine's fixed message boxes, shown by both the text-mode and the graphical box.
#pragma once

#include "platform/efi/hii.h"

namespace engine {

struct MessageBoxTemplate {
  StringId title{};
  StringId message{};
  efi::HiiHandle handle = nullptr;  // The package of both texts; null for the engine's own.
};

enum class Message {
  LoadPreviousValues,
  LoadOptimizedDefaults,
  SaveValues,
  SaveAndExit,
  ExitWithoutSaving,
  SaveAndReset,
  ResetWithoutSaving,
  GeneralHelp,
  SaveUserDefaults,
  RestoreUserDefaults,
  ShellBlockedBySecureBoot,
  InvalidPassword,
  ClearOldPassword,
  ClearOld,
  InvalidInputRange,
  BootOptionNameReserved,
};

const MessageBoxTemplate& GetMessageTemplate(Message message);

}  // namespace engine
