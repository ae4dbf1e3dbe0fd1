#include "toolkit/controls/shared_state.h"

#include "engine/upcalls.h"

namespace toolkit {

SharedControlState& SharedState() {
  // The controls' shared state, made on first use and reached only through this function.
  static SharedControlState state;
  return state;
}

}  // namespace toolkit

uint32_t engine::upcall::GuiInputState() {
  return std::to_underlying(toolkit::SharedState().input_state);
}
