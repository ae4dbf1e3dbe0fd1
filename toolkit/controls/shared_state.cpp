#include "toolkit/controls/shared_state.h"

#include "engine/upcalls.h"

namespace toolkit {

SharedControlState& SharedState() {
  static SharedControlState state;
  return state;
}

}  // namespace toolkit

uint32_t engine::upcall::GuiInputState() {
  return std::to_underlying(toolkit::SharedState().input_state);
}
