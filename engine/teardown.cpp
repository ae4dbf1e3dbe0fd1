#include "engine/teardown.h"

#include "engine/forms/page_tables.h"
#include "engine/forms/refresh_events.h"
#include "engine/questions/callbacks.h"
#include "engine/state.h"
#include "engine/strings/text_metrics.h"
#include "engine/upcalls.h"
#include "engine/variables/variable_cache.h"
#include "platform/debug.h"
#include "platform/efi/console.h"
#include "platform/firmware.h"

namespace engine {
namespace {

void ResetTextConsole() {
  auto* console = SystemTable().con_out;
  if (!console) return;
  ReportIfFailed(console->Reset(console, false), "Console not reset");
  ReportIfFailed(console->ClearScreen(console), "Screen not cleared");
  (void)console->EnableCursor(console, false);  // A console without a cursor has none to hide.
}

}  // namespace

Status SetupEngineTeardown(Status status) {
  upcall::ReleaseTextApplication();
  CloseAllRefreshEvents();
  BroadcastBrowserAction(CallbackRequest::FormClose);
  ReleaseVariableCache();
  FreePageTables();
  State().notices.clear();
  FreeGlyphWidthCache();
  ResetTextConsole();
  return status;
}

}  // namespace engine
