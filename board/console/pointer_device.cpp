#include "board/console/pointer_device.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "platform/debug.h"
#include "platform/event.h"
#include "platform/firmware.h"
#include "platform/protocol.h"
#include "platform/protocols/pointer_device.h"

namespace board {
namespace {

constexpr uint64_t kDoubleClickTime = Milliseconds(400);
// A hand trembles as it clicks. Until it has strayed this far, the pointer stays where it pressed.
constexpr int32_t kClickTolerance = PointerReport::kRange / 256;

struct Position {
  int32_t x = PointerReport::kRange / 2;
  int32_t y = PointerReport::kRange / 2;

  bool operator==(const Position&) const = default;
  bool IsNear(Position other) const {
    return std::max(std::abs(x - other.x), std::abs(y - other.y)) < kClickTolerance;
  }
};

struct Step {
  Position position;
  PointerState state = PointerState::None;
  bool is_move = false;
};

class StepQueue {
 public:
  bool Empty() const { return count_ == 0; }
  void Clear() { count_ = 0; }

  // When the queue is full the newest step gives way, so the last state is always the true one.
  void Push(const Step& step) {
    const bool merges = step.is_move && !Empty() && Last().is_move;
    if (!merges && count_ < steps_.size()) ++count_;
    Last() = step;
  }

  Step Pop() {
    --count_;
    return steps_[std::exchange(first_, (first_ + 1) % steps_.size())];
  }

 private:
  Step& Last() { return steps_[(first_ + count_ - 1) % steps_.size()]; }

  std::array<Step, 64> steps_;
  size_t first_ = 0;
  size_t count_ = 0;
};

struct Axis {
  int32_t start = 0;
  int32_t length = 1;

  int32_t ToPixel(int32_t value) const { return start + value * length / PointerReport::kRange; }
};

struct Device {
  // The hardware's side.
  Position position;
  PointerState buttons = PointerState::None;
  bool clicking = false;  // a button is down and the pointer has not strayed
  std::optional<Position> last_click;
  Event double_click_timer;

  // The consumer's side.
  bool started = false;
  bool reporting = true;
  Axis horizontal;
  Axis vertical;
  StepQueue queue;
  Step current;
} device;

void Queue(PointerState state, bool is_move = false) {
  if (device.started && device.reporting) device.queue.Push({device.position, state, is_move});
}

// Wheel steps and double clicks are moments, not states.
void QueuePulse(PointerState state) {
  Queue(state);
  Queue(device.buttons);
}

void MoveTo(Position position) {
  if (position == device.position || (device.clicking && position.IsNear(device.position))) return;
  device.clicking = false;
  device.position = position;
  Queue(device.buttons, true);
}

void CountClick() {
  const auto previous = std::exchange(device.last_click, std::nullopt);
  if (previous && previous->IsNear(device.position)) return QueuePulse(PointerState::Aux);
  device.last_click = device.position;
  ReportIfFailed(device.double_click_timer.SetTimer(efi::TimerDelay::Relative, kDoubleClickTime),
                 "board: double-click timer not set");
}

void SetButtons(PointerState buttons) {
  if (buttons == device.buttons) return;
  const bool clicked = device.clicking && device.buttons == PointerState::LeftDown;
  device.buttons = buttons;
  device.clicking = buttons != PointerState::None;
  Queue(buttons);
  if (clicked && buttons == PointerState::None) CountClick();
}

Status Flush(PointerDeviceProtocol*) {
  const TplScope lock{efi::Tpl::Notify};
  device.queue.Clear();
  device.current = {device.position};
  return Status::Success;
}

Status Update(PointerDeviceProtocol*) {
  if (!device.started) return Status::NotStarted;
  const TplScope lock{efi::Tpl::Notify};
  if (!device.queue.Empty()) device.current = device.queue.Pop();
  return Status::Success;
}

Status SetArea(PointerDeviceProtocol*, int32_t x, int32_t y, int32_t width, int32_t height) {
  if (std::min(width, height) <= 0 || std::max(width, height) > PointerReport::kRange)
    return Status::InvalidParameter;
  device.horizontal = {x, width};
  device.vertical = {y, height};
  return Status::Success;
}

Status Start(PointerDeviceProtocol* self) {
  return std::exchange(device.started, true) ? Status::Success : Flush(self);
}

Status Stop(PointerDeviceProtocol* self) {
  device.started = false;
  return Flush(self);
}

Status SetMode(PointerDeviceProtocol* self, PointerMode mode) {
  return mode == PointerMode::Graphical ? Start(self) : Status::Unsupported;
}

Status SetReporting(PointerDeviceProtocol* self, PointerReporting reporting) {
  device.reporting = reporting != PointerReporting::Off;
  return Flush(self);
}

Status GetPosition(PointerDeviceProtocol*, int32_t* x, int32_t* y, int32_t* z) {
  *x = device.horizontal.ToPixel(device.current.position.x);
  *y = device.vertical.ToPixel(device.current.position.y);
  if (z) *z = 0;
  return Status::Success;
}

Status GetState(PointerDeviceProtocol*, PointerState* state) {
  *state = device.current.state;
  return Status::Success;
}

bool IsBusy(PointerDeviceProtocol*) {
  return !device.queue.Empty() || device.current.state != PointerState::None;
}

// Reports arrive by interrupt, so there is nothing to do from the consumer's loop.
Status Service(PointerDeviceProtocol*) { return Status::Success; }

// Installed once and kept for the life of the board.
PointerDeviceProtocol protocol{.Update = Update,
                               .SetArea = SetArea,
                               .Start = Start,
                               .Flush = Flush,
                               .GetPosition = GetPosition,
                               .SetMode = SetMode,
                               .GetState = GetState,
                               .Stop = Stop,
                               .SetReporting = SetReporting,
                               .IsBusy = IsBusy,
                               .Service = Service};

}  // namespace

Status InstallPointerDevice() {
  device.double_click_timer =
      TRY(Event::Create(efi::EventType::Timer | efi::EventType::NotifySignal, efi::Tpl::Notify,
                        [](efi::EventHandle, void*) { device.last_click.reset(); }));
  return InstallProtocol(&protocol);
}

void ReportPointer(const PointerReport& report) {
  using enum PointerState;
  const TplScope lock{efi::Tpl::Notify};
  protocol.present = true;
  MoveTo({std::clamp(report.x, 0, PointerReport::kRange - 1),
          std::clamp(report.y, 0, PointerReport::kRange - 1)});
  SetButtons(report.left ? LeftDown : report.right ? RightDown : None);
  for (int step = 0; step < std::abs(report.wheel); ++step)
    QueuePulse(report.wheel > 0 ? WheelUp : WheelDown);
}

}  // namespace board
