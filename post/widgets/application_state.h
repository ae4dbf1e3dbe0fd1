// What the rest of the driver sees of a running text-mode page browser.
#pragma once

#include <optional>

#include "engine/forms/records.h"

namespace post {

struct TextApplicationState {
  bool running = false;
  bool repaint = false;  // The whole page has to be painted again.
  bool exit_requested = false;
  std::optional<engine::PageIndex> current_page;
  // Date and numeric controls draw nothing; they and the time control only refresh.
  bool date_time_refresh = false;
};

TextApplicationState& TextApplicationStatus();

// The hook function that sets `date_time_refresh`, for good.
void InstallDateTimeRefresh();

}  // namespace post
