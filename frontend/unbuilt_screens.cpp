// The screens, dialogs and tools that are not built yet. Each does nothing and says so: a dialog
// answers Cancel or Unsupported, a reading is absent. A screen that gets built takes its entries
// out of this file.
#include "engine/upcalls.h"
#include "frontend/dialogs/change_log.h"
#include "frontend/dialogs/date_time_dialog.h"
#include "frontend/dialogs/language_popup.h"
#include "frontend/dialogs/list_popup.h"
#include "frontend/dialogs/message_box.h"
#include "frontend/dialogs/password_dialog.h"
#include "frontend/dialogs/progress_dialog.h"
#include "frontend/screens/favorites.h"
#include "frontend/screens/front_page.h"
#include "frontend/screens/lumo_page.h"
#include "frontend/tools/flash_tool.h"
#include "frontend/tools/screenshot.h"
#include "platform/debug.h"

namespace frontend {
namespace {

void SayUnbuilt(std::string_view what) { DebugPrint("setup: {} is not built yet", what); }

Window lumo_window{Window::Kind::Screen};

}  // namespace

void BuildMessageBox() {}
void AskInMessageBox(const engine::MessageBoxTemplate&, MessageAction) {
  SayUnbuilt("message box");
}
uint8_t ShowMessageBox(const engine::MessageBoxTemplate&, MessageBoxType) {
  SayUnbuilt("message box");
  return kAnswerCancel;
}
Status ShowMessageBoxTexts(const char16_t*, const char16_t*, MessageBoxType, uint8_t* answer) {
  SayUnbuilt("message box");
  if (answer) *answer = kAnswerCancel;
  return Status::Unsupported;
}
Status ProgressBoxEntry(ProgressOperation, const char16_t*, const char16_t*, const char16_t*,
                        uint64_t, void**, KeyCombination*) {
  return Status::Unsupported;
}
Status ShowListPopup(efi::HiiHandle, StringId, StringId, PopupMenuItem*, uint16_t, uint16_t*) {
  SayUnbuilt("list popup");
  return Status::Unsupported;
}
void OpenSaveAndResetDialog() { SayUnbuilt("save and reset dialog"); }
void OpenLastModified() { SayUnbuilt("change log"); }
void OpenLanguagePopup(const ElementNode&) { SayUnbuilt("language popup"); }
void OpenPasswordDialog(const engine::ControlRecord&) { SayUnbuilt("password dialog"); }
void OpenDateTimeDialog() { SayUnbuilt("date and time dialog"); }

void BuildFrontPage() {}
void BuildBootOrderWindow() {}
void BuildBbsPopup() {}
void StartFavorites() {}
void OpenMyFavorite() { SayUnbuilt("tree map"); }
bool TakeFavoritesChanged() { return false; }
void BuildFavoriteSetupRows(ElementNode&) {}
void CaptureScreen() { SayUnbuilt("screenshot"); }
void EnterFlashTool() { SayUnbuilt("flash tool"); }

Window& LumoWindow() { return lumo_window; }
void EnterLumoMode() {}
void RefreshLumoMode() { SayUnbuilt("Lumo mode"); }
void SwitchToAdvancedMode() {}
void SaveBootPriority() {}
void OnF8Key() { SayUnbuilt("boot menu"); }

}  // namespace frontend

namespace engine::upcall {

void ShowEditBox(efi::HiiHandle, StringId, StringId, char16_t*, size_t) {}
Status OpenOcProfilePage(OcProfileCallback) { return Status::Unsupported; }

}  // namespace engine::upcall
