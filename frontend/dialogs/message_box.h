// The one message box of the graphical setup, and what its buttons do.
#pragma once

#include "engine/message_templates.h"
#include "platform/protocols/post_manager.h"

namespace frontend {

// What Ok carries out.
enum class MessageAction : uint32_t {
  SaveAndExit = 1,
  ExitWithoutSaving = 2,
  SaveValues = 3,
  LoadPreviousValues = 4,
  LoadDefaults = 5,
  SaveUserDefaults = 6,
  RestoreUserDefaults = 7,
  SaveAndReset = 9,
  ResetWithoutSaving = 10,
  ExitToFrontPage = 16,
  Close = 20,
};

void BuildMessageBox();

// Shows the box as an ordinary window and returns. The user's answer runs the action later.
void AskInMessageBox(const engine::MessageBoxTemplate& question, MessageAction action);

// Runs the box modally: kAnswerOk or kAnswerCancel.
uint8_t ShowMessageBox(const engine::MessageBoxTemplate& message, MessageBoxType type);

// The post manager's message box while setup runs.
Status ShowMessageBoxTexts(const char16_t* title, const char16_t* message, MessageBoxType type,
                           uint8_t* answer);

}  // namespace frontend
