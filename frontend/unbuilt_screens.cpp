// The screens, dialogs and tools that are not built yet. Each does nothing and says so: a dialog
// answers Cancel or Unsupported, a reading is absent. A screen that gets built takes its entries
// out of this file.
#include "engine/upcalls.h"
#include "frontend/dialogs/boot_menu.h"
#include "frontend/screens/fan_page.h"
#include "frontend/screens/lumo_page.h"
#include "frontend/screens/memory_timings.h"
#include "frontend/screens/platform_info.h"
#include "frontend/tools/flash_tool.h"
#include "platform/debug.h"

namespace frontend {
namespace {

void SayUnbuilt(std::string_view what) { DebugPrint("setup: {} is not built yet", what); }

}  // namespace

void OpenFanPage() { SayUnbuilt("fan page"); }
void OnF6Key() { SayUnbuilt("fan page"); }
void InitPlatformInfo() {}
std::optional<String> GetSystemSummaryText(SummaryKind, uint64_t*) { return std::nullopt; }
std::optional<uint8_t> LookupQuestionInTimingTables(StringId) { return std::nullopt; }
std::optional<String> FormatMemoryDetailText(StringId, uint8_t) { return std::nullopt; }
void EnterFlashTool() { SayUnbuilt("flash tool"); }

void OnF8Key() { OpenBootMenu(); }

}  // namespace frontend

namespace engine::upcall {

Status OpenOcProfilePage(OcProfileCallback) { return Status::Unsupported; }

}  // namespace engine::upcall
