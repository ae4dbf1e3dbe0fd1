#include "frontend/setup_screens.h"

#include "engine/actions/page_tree.h"
#include "engine/expressions/conditions.h"
#include "engine/forms/page_tables.h"
#include "engine/hooks.h"
#include "engine/questions/callbacks.h"
#include "engine/state.h"
#include "engine/strings/hii_strings.h"
#include "engine/strings/languages.h"
#include "engine/variables/defaults.h"
#include "frontend/dialogs/hot_keys.h"
#include "frontend/dialogs/message_box.h"
#include "frontend/pages/navigation.h"
#include "frontend/screens/advanced_frame.h"
#include "frontend/screens/blank_window.h"
#include "frontend/screens/favorites.h"
#include "frontend/screens/lumo_page.h"
#include "frontend/screens/platform_info.h"
#include "frontend/state.h"
#include "platform/debug.h"
#include "platform/variable.h"
#include "post/flow/setup_entry.h"
#include "resources/string_id.h"
#include "toolkit/core/input/input_panel.h"

namespace frontend {
namespace {

Status LoadForms() {
  const ScopeExit free_snapshot{engine::FreeVariableSnapshot};
  TRY(engine::BuildPageTables());
  engine::BroadcastBrowserAction(engine::CallbackRequest::FormOpen);
  TRY(engine::LoadBootOrderDefaults());
  TRY(engine::BuildVariableCache(&engine::StandardDefaults()));
  engine::BroadcastBrowserAction(engine::CallbackRequest::Retrieve);
  return Status::Success;
}

void ClearResetFlagVariable() {
  if (const auto variable = engine::FindVariableByKey(engine::kResetFlagKey)) {
    ReportIfFailed(engine::WriteVariableValue(*variable, 0, AsBytes(uint16_t{0})),
                   "Reset flag not cleared");
  }
}

Status StartEngine() {
  engine::State().enter_setup = false;
  post::SignalSetupEntered();
  // The password asked for on the way in may be one that opens no setup.
  if (!engine::AccessLevelOpensSetup()) {
    post::TellSetupRefused();
    return Status::AccessDenied;
  }
  // From here on there is something to tear down, even after a failure.
  State().engine_started = true;
  TRY(LoadForms());

  if (State().start_language.empty()) State().start_language = engine::GetPlatformLanguage();
  engine::CallHook(engine::HookSetupStart);
  engine::CallHook(engine::HookSetupStartLate);
  ClearResetFlagVariable();
  CaptureSetupStartValues();
  return Status::Success;
}

void BuildScreens() {
  InitPlatformInfo();
  EnterLumoMode();
  EnterAdvancedMode();
  StartFavorites();
}

void DiscardCurrentPage() {
  engine::DiscardCallbackValue();
  ReportIfFailed(engine::DiscardPageTree(CurrentPage()), "Page not discarded");
}

}  // namespace

Status EnterSetupScreens() {
  State().hide_title_image =
      GetVariableAs<SetupVariable>(SetupVariable::kName, SetupVariable::kGuid)
          .value_or(SetupVariable{})
          .hide_title_image;
  ShowBlankWindow();
  if (!State().engine_started) {
    TRY(StartEngine());
    BuildScreens();
  }

  SetReturnWindow(AdvancedFrame());
  SelectFirstPage();
  ShowReturnWindow();
  OpenFirstPage();
  // The caller of SendForm wants its own forms seen.
  if (CachedSetup().start_in_lumo_mode && engine::State().send_form_handles.empty()) {
    RefreshLumoMode();
  }
  TellEngineNotices();
  return Status::Success;
}

void TellEngineNotices() {
  const std::vector<StringId> notices = std::exchange(engine::State().notices, {});
  if (notices.empty()) return;
  const auto text = [notices] {
    String text;
    for (const StringId notice : notices) {
      if (!text.empty()) text += u'\n';
      text += engine::GetHiiString(notice);
    }
    return text;
  };
  TellInTimedMessageBox(StringId::UnrecoverableError, text, engine::kLimitNoticeSeconds);
}

void CleanUpOnExit() {
  if (toolkit::IsInputPanelActive()) toolkit::HideInputPanel();
  if (engine::LanguageState() == State().start_language) return;
  engine::LanguageState() = State().start_language;
  RefreshStandingWindows();
}

void HandleDriverActionRequest(efi::BrowserActionRequest request) {
  using enum efi::BrowserActionRequest;
  // A driver is also called while the forms load, before there is a page to act on.
  if (CurrentPage() == engine::kNoPage) return;

  switch (request) {
    case Reset: return AskResetWithoutSaving();
    case Submit: return AskSaveAndExit();
    case Exit: return AskExitWithoutSaving();
    case FormSubmitExit:
      if (!Failed(engine::SavePageTree(CurrentPage()))) GoBack();
      return;
    case FormDiscardExit: DiscardCurrentPage(); return GoBack();
    case FormApply: return ReportIfFailed(engine::SavePageTree(CurrentPage()), "Page not saved");
    case FormDiscard: return DiscardCurrentPage();
    default: return;
  }
}

}  // namespace frontend
