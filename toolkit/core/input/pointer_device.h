// Reads the board's pointer device for the event loop.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/protocols/pointer_device.h"

namespace toolkit {

// A position in screen pixels, and the button that is down or the wheel step just made.
struct PointerRecord {
  int32_t x = 0;
  int32_t y = 0;
  PointerState state = PointerState::None;

  bool operator==(const PointerRecord&) const = default;
};

class CPointerDevice {
 public:
  // Takes the device's present state as known, so that it is not reported as a change.
  explicit CPointerDevice(PointerDeviceProtocol& protocol);

  // Nothing when nothing changed. Over the input panel the buttons belong to the panel, and only
  // the position is reported.
  std::optional<PointerRecord> PollPointerDevice();

  PointerDeviceProtocol& protocol() const { return *protocol_; }

 private:
  // Nothing when the device did not answer.
  std::optional<PointerRecord> ReadPosition();

  PointerDeviceProtocol* protocol_;
  PointerRecord last_;
};

}  // namespace toolkit
