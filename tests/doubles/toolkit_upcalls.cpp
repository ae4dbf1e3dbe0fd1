/*
 * Answers the toolkit's upcalls from one shared state object, which a test reads and presets; the
 * definitions are weak, so a strong one wins.
 */
#include "tests/doubles/toolkit_upcalls.h"

#include "toolkit/upcalls.h"

test::ToolkitUpcallState& test::ToolkitUpcalls() {
  static ToolkitUpcallState state;
  return state;
}

namespace toolkit::upcall {

using test::ToolkitUpcalls;

[[gnu::weak]] void RefreshDeferredWindow() { ++ToolkitUpcalls().deferred_window_refreshes; }

[[gnu::weak]] void RefreshFirstEditBox() { ++ToolkitUpcalls().edit_box_refreshes; }

[[gnu::weak]] void ShowLineLimitWarning() { ++ToolkitUpcalls().line_limit_warnings; }

// The id is recorded before the callback runs, so the callback already finds it in the list.
[[gnu::weak]] void ShowInvalidInputRange(void* action_id) {
  ToolkitUpcalls().invalid_input_boxes.push_back(action_id);
  if (ToolkitUpcalls().on_invalid_input) ToolkitUpcalls().on_invalid_input();
}

[[gnu::weak]] bool WantsWholePassword(void* /*action_id*/) {
  return ToolkitUpcalls().wants_whole_password;
}

}  // namespace toolkit::upcall
