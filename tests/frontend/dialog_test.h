// What the dialogs' tests share: the whole machine, and a way to call into it.
#pragma once

#include <deque>

#include "engine/forms/records.h"
#include "tests/machine/machine.h"

class DialogTest : public Machine {
 protected:
  // Runs `call` inside the firmware at its next wait, as a driver's callback would, and settles.
  // A call that runs a dialog returns when the dialog closes, while the test goes on.
  void CallInSetup(std::function<void()> call);

  // The record of the board's question whose English prompt is this.
  static const engine::ControlRecord& Question(StringView prompt);

 private:
  std::deque<std::function<void()>> calls_;
};
