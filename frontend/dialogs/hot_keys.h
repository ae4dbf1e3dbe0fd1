// The function keys, the items of the exit page, and the questions that both ask.
#pragma once

#include "platform/key.h"

namespace frontend {

struct HotKey {
  KeyCombination key;
  void (*handler)();
  bool text_mode_flag = false;  // For the text-mode console, which shares the table.
};

void DispatchHotKey(const KeyRecord& key);

// Nothing for a key that no item has.
void RunItemAction(uint16_t key);

// Each puts its question into the message box, where the answer is carried out.
void AskSaveAndExit();
void AskExitWithoutSaving();
void AskExitToFrontPage();
void AskSaveAndReset();
void AskResetWithoutSaving();
void AskSaveSetupValues();
void AskLoadPreviousValues();
void AskLoadOptimizedDefaults();
void AskSaveUserDefaults();
void AskRestoreUserDefaults();

void OnF1Key();
void OnF5Key();
void OnF10Key();

}  // namespace frontend
