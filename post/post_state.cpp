#include "post/post_state.h"

namespace post {

FlowState& Flow() {
  // The power-on flow's state, made on first use and reached only through this function.
  static FlowState state;
  return state;
}

void ClosePostKeyCheckTimer() { Flow().key_check_timer.Close(); }

}  // namespace post
