/*
 * Turns the answer to a message box into a call. A table pairs each action code with one function
 * for Ok and one for Cancel, and the box's button handlers pass the code and the button here,
 * except for modal boxes, whose answer goes back to the waiting caller.
 */
#include "frontend/dialogs/message_actions.h"

#include <algorithm>

#include "frontend/dialogs/password_dialog.h"
#include "frontend/elements/window.h"
#include "frontend/save_and_exit.h"

namespace frontend {
namespace {

// The functions take no arguments, so whatever they work on must already be in shared state, as
// with the password dialog that is reopened.
struct ActionRow {
  MessageAction action;
  void (*ok)();
  void (*cancel)();
};

// clang-format off
constexpr ActionRow kActionTable[] = {
    {MessageAction::SaveAndExit,         SaveAndExitSetup,           ShowReturnWindow},
    {MessageAction::ExitWithoutSaving,   ExitSetupWithoutSaving,     ShowReturnWindow},
    {MessageAction::SaveValues,          SaveSetupValues,            ShowReturnWindow},
    {MessageAction::LoadPreviousValues,  LoadPreviousSetupValues,    ShowReturnWindow},
    {MessageAction::LoadDefaults,        LoadOptimizedSetupDefaults, ShowReturnWindow},
    {MessageAction::SaveUserDefaults,    SaveSetupAsUserDefaults,    ShowReturnWindow},
    {MessageAction::RestoreUserDefaults, RestoreSetupUserDefaults,   ShowReturnWindow},
    {MessageAction::SaveAndReset,        SaveAndResetSetup,          ShowReturnWindow},
    {MessageAction::ResetWithoutSaving,  ResetWithoutSaving,         ShowReturnWindow},
    {MessageAction::ExitToFrontPage,     ExitToFrontPage,            ShowReturnWindow},
    {MessageAction::ClearPassword,       ClearPasswordOfDialog,      ReopenPasswordDialog},
    {MessageAction::BackToPassword,      ReopenPasswordDialog,       ShowReturnWindow},
    {MessageAction::Close,               ShowReturnWindow,           ShowReturnWindow},
};
// clang-format on

}  // namespace

void CarryOutMessageAction(MessageAction action, MessageButton pressed) {
  const auto row = std::ranges::find(kActionTable, action, &ActionRow::action);
  // A code without a row leads to the return window whichever button was pressed, so the box does
  // not stay up.
  if (row == std::end(kActionTable)) return ShowReturnWindow();
  (pressed == MessageButton::Ok ? row->ok : row->cancel)();
}

}  // namespace frontend
