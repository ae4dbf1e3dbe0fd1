// What the stand-ins for the engine's upcalls answer, and what they were asked.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "engine/boot/boot_option_record.h"
#include "engine/upcalls.h"

namespace test {

struct EngineUpcallState {
  std::vector<engine::BootOptionRecord> boot_options;
  std::vector<engine::BootOptionRecord> driver_options;
  std::optional<std::vector<efi::Handle>> bbs_handles;  // None: there is no legacy BIOS.

  bool confirm = true;
  std::vector<StringId> questions_asked;

  std::deque<String> typed_lines;  // When they run out, the user presses Esc.
  std::vector<StringId> password_boxes;
  std::vector<StringId> password_messages;

  std::function<Status()> on_setup;
  std::function<void(efi::BrowserActionRequest)> on_action_request;
  String edit_box_text;

  uint16_t shown_page = 0;
  std::vector<uint16_t> pages_gone_to;
  std::vector<uint16_t> text_pages_repainted;
  size_t rebinds = 0;
  size_t key_check_stops = 0;
};

EngineUpcallState& EngineUpcalls();

}  // namespace test
