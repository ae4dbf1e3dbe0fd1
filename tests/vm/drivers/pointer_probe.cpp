// Logs what the board's pointer device reports, from a timer.

#include "platform/debug.h"
#include "platform/event.h"
#include "platform/firmware.h"
#include "platform/protocol.h"
#include "platform/protocols/pointer_device.h"

namespace {

void Poll(efi::EventHandle, void* context) {
  // Kept between calls, so that a pointer at rest gives one line instead of a hundred a second.
  static std::string last;
  auto* device = static_cast<PointerDeviceProtocol*>(context);
  int32_t x = 0;
  int32_t y = 0;
  PointerState state{};
  // Stops at the first call that fails, and the line then leaves out the position and state.
  const bool answered = Succeeded(device->Update(device)) &&
                        Succeeded(device->GetPosition(device, &x, &y, nullptr)) &&
                        Succeeded(device->GetState(device, &state));
  const std::string line =
      answered ? Format("pointer: %d,%d state %d", x, y, state) : std::string{"pointer: no answer"};
  // Stores the new line and compares it with the one before in a single step.
  if (std::exchange(last, line) != line) DebugPrint("%s", line);
}

}  // namespace

Status EfiMain(efi::Handle, efi::SystemTable*) {
  auto* device = LocateProtocol<PointerDeviceProtocol>();
  if (!device) return Status::NotFound;
  TRY(device->SetArea(device, 0, 0, 1024, 768));
  TRY(device->SetMode(device, PointerMode::Graphical));
  // Static so that the timer lives on after EfiMain returns. The device goes along as the context
  // that Poll casts back.
  static const auto timer = Event::Timer(efi::TimerDelay::Periodic, Milliseconds(10), Poll, device);
  return timer.error();
}
