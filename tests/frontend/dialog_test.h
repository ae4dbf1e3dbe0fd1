// What the dialogs' tests share: the whole machine, a way to call into it, the change log and
// the clock.
#pragma once

#include <deque>

#include "engine/forms/records.h"
#include "platform/efi/system.h"
#include "tests/machine/machine.h"

class DialogTest : public Machine {
 protected:
  // Runs `call` inside the firmware at its next wait, as a driver's callback would, and settles.
  // A call that runs a dialog returns when the dialog closes, while the test goes on.
  void CallInSetup(std::function<void()> call);

  // The record of the board's question whose English prompt is this.
  static const engine::ControlRecord& Question(StringView prompt);

  // The lines of the change log that the last save wrote; none without one.
  static std::vector<String> StoredLogLines();

  // The real-time clock, set and read through the runtime services.
  static void SetClock(efi::Time time);
  static efi::Time Clock();

  // Types into the field that shows `shown`, in place of what it holds.
  void Retype(StringView shown, StringView typed);

 private:
  std::deque<std::function<void()>> calls_;
};
