// The little state that the controls share with the screens built from them.
#pragma once

#include <cstdint>

namespace toolkit {

// The key that a text box is confirming its text for; drivers ask for it during their callback.
enum class InputState : uint32_t { None = 0, Increase = 1 << 0, Decrease = 1 << 1 };

struct SharedControlState {
  // Off while a drop-down is open or a page slides: periodic row refreshes wait.
  bool row_refresh_enabled = true;

  // Set by a dialog while it runs its modal loop: the hot keys but F12 then wait.
  bool modal_dialog = false;

  InputState input_state = InputState::None;
};

SharedControlState& SharedState();

}  // namespace toolkit
