// The one message box of the graphical setup: it shows a question or a notice, and answers it.
// What an answer carries out lives with its module, reached through message_actions.cpp.
#pragma once

#include "engine/message_templates.h"
#include "frontend/elements/text.h"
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
  ClearPassword = 18,   // Cancel goes back to the password dialog.
  BackToPassword = 19,  // Ok goes back to the password dialog.
  Close = 20,
  Answer = 22,  // Of a box that runs modally.
};

void BuildMessageBox();

// Shows the box as an ordinary window and returns. The user's answer runs the action later.
void AskInMessageBox(const engine::MessageBoxTemplate& question, MessageAction action);
// The same for what needs no answer: its one button goes back.
void TellInMessageBox(const engine::MessageBoxTemplate& notice);
void TellInMessageBox(Text title, Text message);
// A notice that also goes by itself once it has been shown that long.
void TellInTimedMessageBox(Text title, Text message, uint64_t seconds);

// Runs the box modally: kAnswerOk or kAnswerCancel. A box that opens inside another one has its own
// answer; the outer box then comes back as it was, and the window under both after that.
uint8_t ShowMessageBox(const engine::MessageBoxTemplate& message, MessageBoxType type);
uint8_t ShowMessageBox(Text title, Text message, MessageBoxType type);

// The post manager's message box while setup runs.
Status ShowMessageBoxTexts(const char16_t* title, const char16_t* message, MessageBoxType type,
                           uint8_t* answer);

}  // namespace frontend
