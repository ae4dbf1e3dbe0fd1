// The state of the power-on flow. What the engine also needs (the post state, the boot flow, the
// request for setup, the access level) is in engine::State().
#pragma once

#include <cstdint>

#include "engine/state.h"
#include "platform/event.h"

namespace post {

using engine::AccessLevel;
using engine::BootFlow;
using engine::PostState;

struct FlowState {
  // A GUI provider is given the address of these four bytes.
  bool post_messages_enabled = true;
  bool quiet_boot = false;     // The logo is shown in place of the text screen.
  bool stay_in_setup = false;  // No time-out; setup is entered again whenever it returns.
  bool delegate_mode = false;  // The GUI provider keeps the post state.

  uint64_t nesting = 0;           // Calls of RunPostAndBoot in progress.
  uint32_t start_page_index = 0;  // The page that a boot flow asks setup to open; 0 for none.
  Event key_check_timer;
};

FlowState& Flow();

// Stops the periodic check for the post hot keys.
void ClosePostKeyCheckTimer();

}  // namespace post
