#include "post/post_state.h"

namespace post {

FlowState& Flow() {
  static FlowState state;
  return state;
}

void ClosePostKeyCheckTimer() { Flow().key_check_timer.Close(); }

}  // namespace post
