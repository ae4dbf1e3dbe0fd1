// The screens, dialogs and tools that are not built yet. Each does nothing and says so: a dialog
// answers Cancel or Unsupported, a reading is absent. A screen that gets built takes its entries
// out of this file.
#include "frontend/dialogs/boot_menu.h"
#include "frontend/screens/lumo_page.h"
#include "frontend/tools/flash_tool.h"
#include "platform/debug.h"

namespace frontend {
namespace {

void SayUnbuilt(std::string_view what) { DebugPrint("setup: %a is not built yet", what); }

}  // namespace

void EnterFlashTool() { SayUnbuilt("flash tool"); }

void OnF8Key() { OpenBootMenu(); }

}  // namespace frontend
