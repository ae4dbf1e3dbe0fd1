#include "frontend/save_and_exit.h"

#include "engine/actions/setup_actions.h"
#include "engine/state.h"
#include "engine/strings/languages.h"
#include "engine/variables/defaults.h"
#include "engine/variables/variable_cache.h"
#include "frontend/dialogs/message_box.h"
#include "frontend/elements/window.h"
#include "frontend/front_end.h"
#include "frontend/screens/front_page.h"
#include "frontend/screens/lumo_page.h"
#include "frontend/screens/platform_info.h"
#include "frontend/setup_screens.h"
#include "frontend/state.h"
#include "platform/debug.h"
#include "post/hooks/setup_hooks.h"
#include "post/widgets/popup_backdrop.h"
#include "resources/string_id.h"

namespace frontend {
namespace {

void KeepLanguageAsStart() {
  if (!engine::LanguageState().empty()) State().start_language = engine::LanguageState();
}

// A save that the engine refused (a NO_SUBMIT_IF holds, or a write failed) leaves the user in
// setup with the edits.
void SaveAndQuit(bool reset, const std::function<void()>& also_store = {}) {
  TakeScreenEdits();
  if (!SaveAllValuesOrExplain()) return ShowReturnWindow();
  // Like the values, only once the engine has taken them.
  if (also_store) also_store();
  SaveFrontPageLayout();
  if (reset) engine::State().reset_requested = true;
  QuitFrontEnd();
}

void DiscardChanges() {
  engine::EngineState& engine = engine::State();
  if (!engine.values_saved) engine.reset_requested = false;
  ReportIfFailed(engine::LoadPreviousValues(), "Previous values not loaded");
  RefreshStandingWindows();
  engine.values_saved = false;
}

}  // namespace

bool SaveAllValuesOrExplain() {
  Status status = Status::Success;
  {
    // A driver may ask the user on the text console while it takes its settings, as the stock
    // network drivers do about an address that they refuse: the console shows over the setup for
    // that time, and the setup's picture comes back afterwards.
    const post::PopupBackdrop console{post::PopupBackdrop::Restore::GraphicsOnly};
    status = engine::WriteAllValues();
  }
  if (Succeeded(status)) return true;
  if (status != Status::Aborted)
    // An Ok box has only the one answer.
    (void)ShowMessageBox(StringId::SubmitError, StringId::SettingsNotSaved, MessageBoxType::Ok);
  return false;
}

void TakeScreenEdits() {
  if (Windows().return_window != &LumoWindow()) return;
  StoreTuningMode();
  SaveBootPriority();
}

void SaveAndExitSetup() { SaveAndQuit(false); }
void SaveAndResetSetup() { SaveAndQuit(true); }
void SaveAndResetSetup(const std::function<void()>& also_store) { SaveAndQuit(true, also_store); }

void SaveSetupValues() {
  if (SaveAllValuesOrExplain()) {
    KeepLanguageAsStart();
    engine::State().values_saved = true;
  }
  ShowReturnWindow();
}

void ExitSetupWithoutSaving() {
  DiscardChanges();
  QuitFrontEnd();
}

void ResetWithoutSaving() {
  engine::State().reset_requested = true;
  engine::State().values_saved = false;
  QuitFrontEnd();
}

void ExitToFrontPage() {
  DiscardChanges();
  CleanUpOnExit();
  ShowFrontPage();
}

void LoadPreviousSetupValues() {
  ReportIfFailed(engine::LoadPreviousValues(), "Previous values not loaded");
  RefreshStandingWindows();
  ShowReturnWindow();
}

void LoadOptimizedSetupDefaults() {
  engine::CallHook(post::HookLoadDefaultsAction, post::LoadDefaultsFromHook,
                   engine::DefaultSet::Standard, nullptr);
  LoadOcSettingsState();
  RefreshStandingWindows();
  if (Windows().return_window == &LumoWindow()) {
    ForgetLumoEdits();
    return RefreshLumoMode();
  }
  ShowReturnWindow();
}

void SaveSetupAsUserDefaults() {
  ReportIfFailed(engine::SaveUserDefaults(), "User defaults not saved");
  KeepLanguageAsStart();
  ShowReturnWindow();
}

void RestoreSetupUserDefaults() {
  engine::LoadUserDefaults();
  RefreshStandingWindows();
  ShowReturnWindow();
}

}  // namespace frontend
