#include "post/widgets/application_state.h"

namespace post {

TextApplicationState& TextApplicationStatus() {
  // The text-mode browser's state, made on first use and reached only through this function.
  static TextApplicationState state;
  return state;
}

void InstallDateTimeRefresh() { TextApplicationStatus().date_time_refresh = true; }

}  // namespace post
