/*
 * Backs the weak hook table with a list that tests fill.
 */
#include "tests/doubles/hook_table.h"

std::vector<engine::HookRun>& test::HookRuns() {
  static std::vector<engine::HookRun> runs;
  return runs;
}

[[gnu::weak]] std::span<const engine::HookRun> engine::HookTable() { return test::HookRuns(); }
