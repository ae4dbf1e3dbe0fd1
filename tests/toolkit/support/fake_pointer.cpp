/*
 * Fills in the pointer device protocol with functions that answer from the fields a test sets.
 */
#include "tests/toolkit/support/fake_pointer.h"

namespace test {
namespace {

FakePointer& Self(PointerDeviceProtocol* protocol) { return *static_cast<FakePointer*>(protocol); }

}  // namespace

FakePointer::FakePointer() : PointerDeviceProtocol{.present = true} {
  Update = [](PointerDeviceProtocol* self) {
    // Counted whatever the answer, so DesktopTest::RunTurns still sees turns pass while the device
    // fails.
    ++Self(self).updates;
    return Self(self).answer;
  };
  GetPosition = [](PointerDeviceProtocol* self, int32_t* to_x, int32_t* to_y, int32_t* to_z) {
    if (Failed(Self(self).answer)) return Self(self).answer;
    *to_x = Self(self).x;
    *to_y = Self(self).y;
    *to_z = 0;
    return Status::Success;
  };
  GetState = [](PointerDeviceProtocol* self, PointerState* to) {
    if (Failed(Self(self).answer)) return Self(self).answer;
    *to = Self(self).state;
    return Status::Success;
  };
  // Looks at the state alone: a held button means busy even when reads fail.
  IsBusy = [](PointerDeviceProtocol* self) { return Self(self).state != PointerState::None; };
  Service = [](PointerDeviceProtocol* self) {
    ++Self(self).services;
    return Status::Success;
  };
}

}  // namespace test
