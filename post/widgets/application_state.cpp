#include "post/widgets/application_state.h"

namespace post {

TextApplicationState& TextApplicationStatus() {
  static TextApplicationState state;
  return state;
}

void InstallDateTimeRefresh() { TextApplicationStatus().date_time_refresh = true; }

}  // namespace post
