#include "netupdate/client/client_state.h"

ClientState& Client() {
  static ClientState state;
  return state;
}

Result<Deadline> Deadline::After(uint64_t duration) {
  Deadline deadline;
  deadline.timer_ = TRY(Event::Timer(efi::TimerDelay::Relative, duration));
  return deadline;
}

bool Deadline::Passed() { return timer_.Check(); }
