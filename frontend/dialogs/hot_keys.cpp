/*
 * Leads function keys and the exit page's item keys to their handlers through two tables, each
 * searched from the top. The handlers named Ask only put a question into the message box together
 * with an action code; the work is done later, when the box hands that code and the pressed button
 * to CarryOutMessageAction. Some function keys first test which main screen is shown and otherwise
 * open nothing.
 */
#include "frontend/dialogs/hot_keys.h"

#include "engine/support/shift_state.h"
#include "frontend/dialogs/change_log.h"
#include "frontend/dialogs/message_box.h"
#include "frontend/save_and_exit.h"
#include "frontend/screens/advanced_frame.h"
#include "frontend/screens/fan_page.h"
#include "frontend/screens/favorites.h"
#include "frontend/screens/lumo_page.h"
#include "frontend/tools/flash_tool.h"
#include "frontend/tools/screenshot.h"
#include "resources/string_id.h"

namespace frontend {
namespace {

using engine::Message;

// Returns without waiting for the answer, so code after a call must not assume that the user has
// agreed.
void Ask(Message question, MessageAction action) {
  AskInMessageBox(engine::GetMessageTemplate(question), action);
}

bool IsMainScreenShown() { return AdvancedFrame().IsShown() || LumoWindow().IsShown(); }

void OnF2Key() {
  if (AdvancedFrame().IsShown()) AskLoadPreviousValues();
}

// Toggles between the two main screens. The early return keeps the second test from running after
// a switch, when it could find the Lumo window shown and switch straight back.
void OnF7Key() {
  if (AdvancedFrame().IsShown()) return SwitchToLumoMode();
  if (LumoWindow().IsShown()) SwitchToAdvancedMode();
}

void OnEscKey() { AdvancedFrame().IsShown() ? AskExitToFrontPage() : ShowReturnWindow(); }

constexpr HotKey kHotKeyTable[] = {
    {{ScanCode::F3}, OpenMyFavorite}, {{ScanCode::F7}, OnF7Key},
    {{ScanCode::F8}, OnF8Key},        {{ScanCode::F12}, CaptureScreen},
    {{ScanCode::F6}, OnF6Key},        {{ScanCode::F10}, OnF10Key},
    {{ScanCode::F2}, OnF2Key, true},  {{ScanCode::F5}, OnF5Key, true},
    {{ScanCode::F1}, OnF1Key, true},  {{ScanCode::Escape}, OnEscKey},
    {{ScanCode::F11}, [] {}},
};

struct ItemAction {
  uint16_t key;
  void (*handler)();
};

// The keys are those that the board's exit page gives its items.
constexpr ItemAction kItemActionTable[] = {
    {0x27, EnterFlashTool},      {1, AskSaveAndExit},           {2, AskExitWithoutSaving},
    {9, OpenSaveAndResetDialog}, {10, AskResetWithoutSaving},   {3, AskSaveSetupValues},
    {4, AskLoadPreviousValues},  {5, AskLoadOptimizedDefaults}, {6, AskSaveUserDefaults},
    {7, AskRestoreUserDefaults},
};

}  // namespace

// Scan code, character and shift state must all match, and the first such row wins. The text-mode
// flag of a row is not looked at here, and a key without a row is ignored.
void DispatchHotKey(const KeyRecord& key) {
  for (const HotKey& row : kHotKeyTable) {
    if (key.scan_code == row.key.scan_code && key.character == row.key.character &&
        engine::CompareKeyShiftState(key.shift_state, row.key.shift_state)) {
      return row.handler();
    }
  }
}

// Key 5, for example, asks about the optimized defaults, while 0x27 calls EnterFlashTool without a
// question from this table.
void RunItemAction(uint16_t key) {
  for (const ItemAction& item : kItemActionTable) {
    if (item.key == key) return item.handler();
  }
}

void AskSaveAndExit() { Ask(Message::SaveAndExit, MessageAction::SaveAndExit); }
void AskExitWithoutSaving() { Ask(Message::ExitWithoutSaving, MessageAction::ExitWithoutSaving); }
// Asks the same question as AskExitWithoutSaving; only the action carried out on Ok differs.
void AskExitToFrontPage() { Ask(Message::ExitWithoutSaving, MessageAction::ExitToFrontPage); }
void AskSaveAndReset() { Ask(Message::SaveAndReset, MessageAction::SaveAndReset); }
void AskResetWithoutSaving() {
  Ask(Message::ResetWithoutSaving, MessageAction::ResetWithoutSaving);
}
void AskSaveSetupValues() { Ask(Message::SaveValues, MessageAction::SaveValues); }
void AskLoadPreviousValues() {
  Ask(Message::LoadPreviousValues, MessageAction::LoadPreviousValues);
}
void AskLoadOptimizedDefaults() {
  Ask(Message::LoadOptimizedDefaults, MessageAction::LoadDefaults);
}
void AskSaveUserDefaults() { Ask(Message::SaveUserDefaults, MessageAction::SaveUserDefaults); }
void AskRestoreUserDefaults() {
  Ask(Message::RestoreUserDefaults, MessageAction::RestoreUserDefaults);
}

// Borrows only the title of the general help template; the text is the list of setup keys.
void OnF1Key() {
  if (!AdvancedFrame().IsShown()) return;
  const StringId title = engine::GetMessageTemplate(Message::GeneralHelp).title;
  TellInMessageBox({title, StringId::SetupKeyHelp});
}

void OnF5Key() {
  if (IsMainScreenShown()) AskLoadOptimizedDefaults();
}

// The edits are taken before the screen is tested, so this happens even where no dialog opens.
void OnF10Key() {
  // The list shows what the save would write.
  TakeScreenEdits();
  if (IsMainScreenShown()) OpenSaveAndResetDialog();
}

}  // namespace frontend
