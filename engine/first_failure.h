// For work that must go on after a step has failed, and still report that it did.
#pragma once

#include "platform/status.h"

namespace engine {

class FirstFailure {
 public:
  void Note(Status status) {
    if (Failed(status) && Succeeded(status_)) status_ = status;
  }
  Status status() const { return status_; }

 private:
  Status status_ = Status::Success;
};

}  // namespace engine
