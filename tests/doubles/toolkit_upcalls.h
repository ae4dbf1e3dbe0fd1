// What the stand-ins for the toolkit's upcalls answer, and what they were asked.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

namespace test {

struct ToolkitUpcallState {
  size_t deferred_window_refreshes = 0;
  size_t edit_box_refreshes = 0;
  size_t line_limit_warnings = 0;
  std::vector<void*> invalid_input_boxes;  // The action id of each.
  std::function<void()> on_invalid_input;  // Runs while the box would be shown.
  bool wants_whole_password = false;
};

ToolkitUpcallState& ToolkitUpcalls();

}  // namespace test
