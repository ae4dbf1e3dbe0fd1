// What each boot flow does before the wait and after the last boot option.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/efi/hii.h"
#include "post/post_state.h"

namespace post {

struct BootFlowRow {
  using Callback = Status (*)(const BootFlowRow& row);

  // The setup page that the flow opens, before the wait and when nothing boots.
  struct StartPage {
    uint16_t form_class;
    uint16_t subclass;
    uint16_t form_id;
  };

  BootFlow flow;
  std::optional<StartPage> start_page{};
  StringId message{};
  uint16_t message_seconds = 0;  // 0: the message stays.
  bool stay_in_setup = false;
  bool retry_options = false;
  bool try_removable_and_shell = false;
  bool skip_wait = false;
  Callback callback = nullptr;
};

// Null for a flow without a row, which behaves as the normal one. The rows may be changed.
BootFlowRow* FindBootFlowRow(BootFlow flow);

// The "BootFlow" variable, which carries the flow from one pass of the boot manager to the next.
BootFlow StoredBootFlow();
void StoreBootFlow(BootFlow flow);
// Back to the normal flow, both in this pass and in the variable.
void ResetBootFlow();

inline bool IsFastFlow() { return engine::State().boot_flow == BootFlow::Fast; }

// Unsupported: there is no time-out and setup is never left. NoResponse: skip the wait.
Status ApplyBootFlow();

// NoResponse: try the options again, unless this has asked for setup.
Status BootFlowFallback();

}  // namespace post
