#include "toolkit/controls/shared_state.h"

namespace toolkit {

SharedControlState& SharedState() {
  static SharedControlState state;
  return state;
}

}  // namespace toolkit
