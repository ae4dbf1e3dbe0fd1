// A pointer device whose position and buttons the test sets.
#pragma once

#include "platform/protocols/pointer_device.h"

namespace test {

struct FakePointer : PointerDeviceProtocol {
  FakePointer();

  int32_t x = 0;
  int32_t y = 0;
  PointerState state = PointerState::None;
  // What every read answers; a failure writes nothing.
  Status answer = Status::Success;

  // The loop updates the device once in every turn, and services it in the main loop's turns.
  size_t updates = 0;
  size_t services = 0;
};

}  // namespace test
