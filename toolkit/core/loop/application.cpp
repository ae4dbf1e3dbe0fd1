#include "toolkit/core/loop/application.h"

#include "engine/forms/package_changes.h"
#include "platform/efi/console.h"
#include "platform/protocol.h"
#include "platform/protocols/key_code.h"
#include "post/input/key_map.h"
#include "post/input/key_reader.h"
#include "toolkit/core/loop/listener.h"
#include "toolkit/core/loop/time_base.h"
#include "toolkit/core/view/compositor.h"
#include "toolkit/upcalls.h"

namespace toolkit {
namespace {

// Periods are compared in 32 bits, which wrap around harmlessly.
uint32_t Now() { return static_cast<uint32_t>(NowMilliseconds()); }

}  // namespace

CApplication& GetApplication() {
  // The one application, made on first use and reached only through this function.
  static CApplication application;
  return application;
}

CApplication::CApplication() {
  const efi::Handle console = SystemTable().console_in_handle;
  has_extended_input_ = !HandleProtocol<KeyCodeProtocol>(console) &&
                        HandleProtocol<efi::SimpleTextInputExProtocol>(console);
}

void CApplication::Run() {
  quit_ = false;
  do {
    RepaintAndPoll();
    upcall::RefreshDeferredWindow();
    engine::ApplyPackageChanges();
    GetListenerList().RunPending();
    // Housekeeping that the next turn repeats.
    if (pointer_device_) (void)pointer_device_->protocol().Service(&pointer_device_->protocol());
  } while (!quit_);
}

void CApplication::RunModal() {
  modal_quit_ = false;
  do {
    RepaintAndPoll();
    GetListenerList().RunPending();
    if (pump_once_) modal_quit_ = true;
  } while (!modal_quit_);
}

void CApplication::RepaintAndPoll() {
  for (const RepaintKind kind : {RepaintKind::Full, RepaintKind::Dirty, RepaintKind::Animation}) {
    if (std::exchange(RequestFlag(kind), false)) NotifyListeners(kind);
  }
  PollKeyboard();
  PollPointer();
  RunPeriodic();
}

int CApplication::AddListener(RepaintListener& listener, RepaintKind kind, uint32_t argument) {
  for (ListenerSlot& slot : listeners_) {
    if (slot.listener) continue;
    slot = {&listener, kind, argument};
    return static_cast<int>(&slot - listeners_.data());
  }
  return kNoSlot;
}

void CApplication::RemoveListener(const RepaintListener& listener) {
  for (ListenerSlot& slot : listeners_) {
    if (slot.listener == &listener) slot = {};
  }
}

void CApplication::NotifyListeners(RepaintKind kind) {
  for (const ListenerSlot& slot : listeners_) {
    if (slot.listener && slot.kind == kind) slot.listener->OnNotify(kind, slot.argument);
  }
}

int CApplication::AddPeriodic(PeriodicTask& task, uint32_t period_ms) {
  for (PeriodicSlot& slot : periodic_) {
    if (slot.task) continue;
    slot = {&task, period_ms, Now()};
    return static_cast<int>(&slot - periodic_.data());
  }
  return kNoSlot;
}

void CApplication::RunPeriodic() {
  for (PeriodicSlot& slot : periodic_) {
    if (!slot.task || slot.period_ms == 0) continue;
    // Booked before they run: a task that opens a dialog comes back here from the modal loop.
    uint32_t runs = (Now() - slot.last_run_ms) / slot.period_ms;
    slot.last_run_ms += runs * slot.period_ms;
    for (; runs > 0 && slot.task; --runs) slot.task->Run();
  }
}

bool CApplication::PollKeyboard() {
  const std::optional<KeyRecord> key = post::ReadKey();
  if (!key) return false;
  current_key_ = *key;
  DispatchKey();
  return true;
}

void CApplication::DispatchKey() {
  const KeyAction action = post::CallMapKeyHook(current_key_);
  key_handlers_.ForEach([&](KeyHandler& handler) { handler.OnKey(action); });
}

void CApplication::BroadcastAddFocusable(CView* view, bool enabled) {
  key_handlers_.ForEach([&](KeyHandler& handler) { handler.AddFocusable(view, enabled); });
}

void CApplication::BroadcastFocusFirst() {
  key_handlers_.ForEach([](KeyHandler& handler) { handler.FocusFirst(); });
}

void CApplication::BroadcastClearFocus() {
  key_handlers_.ForEach([](KeyHandler& handler) { handler.Clear(); });
}

void CApplication::BroadcastSetFocus(CView* view) {
  key_handlers_.ForEach([&](KeyHandler& handler) { handler.SetFocus(view); });
}

void CApplication::AttachPointerDevice(PointerDeviceProtocol& protocol) {
  pointer_device_.emplace(protocol);
  quit_ = left_held_ = right_held_ = false;
  for (PeriodicSlot& slot : periodic_) slot.last_run_ms = Now();
}

bool CApplication::PollPointer() {
  const auto report = pointer_device_ ? pointer_device_->PollPointerDevice() : std::nullopt;
  if (!report) return false;

  if (report->state == PointerState::WheelUp || report->state == PointerState::WheelDown) {
    const bool up = report->state == PointerState::WheelUp;
    bool used = false;
    pointer_handlers_.ForEach(
        [&](PointerHandler& handler) { used = used || handler.Wheel(pointer_x_, pointer_y_, up); });
    if (used) return true;
    current_key_ = {.scan_code = up ? ScanCode::Up : ScanCode::Down};
    DispatchKey();
    return true;
  }

  pointer_x_ = report->x;
  pointer_y_ = report->y;
  // The icon moves first, so that a dialog which the handlers open finds it in its place.
  if (CView* icon = GetCompositor().pointer_view()) icon->SetPosition(pointer_x_, pointer_y_);
  DispatchButtons(*report);
  return true;
}

// The new state is stored before any handler runs, since a handler may run a modal loop.
void CApplication::DispatchButtons(const PointerRecord& report) {
  const bool left_was_held = std::exchange(left_held_, report.state == PointerState::LeftDown);
  const bool right_was_held = std::exchange(right_held_, report.state == PointerState::RightDown);

  switch (report.state) {
    case PointerState::LeftDown:
      SendPointer(left_was_held ? &PointerHandler::Move : &PointerHandler::LeftDown);
      if (right_was_held) SendPointer(&PointerHandler::RightUp);
      break;
    case PointerState::RightDown:
      SendPointer(right_was_held ? &PointerHandler::Move : &PointerHandler::RightDown);
      if (left_was_held) SendPointer(&PointerHandler::LeftUp);
      break;
    case PointerState::Aux:
      SendPointer(&PointerHandler::Aux);
      if (right_was_held) SendPointer(&PointerHandler::RightUp);
      if (left_was_held) SendPointer(&PointerHandler::LeftUp);
      break;
    default:
      if (left_was_held) SendPointer(&PointerHandler::LeftUp);
      if (right_was_held) SendPointer(&PointerHandler::RightUp);
      SendPointer(&PointerHandler::Move);
      break;
  }
}

void CApplication::SendPointer(void (PointerHandler::*event)(int, int)) {
  pointer_handlers_.ForEach(
      [&](PointerHandler& handler) { (handler.*event)(pointer_x_, pointer_y_); });
}

void CApplication::BroadcastPointerReset() {
  pointer_handlers_.ForEach([](PointerHandler& handler) { handler.ClearHover(); });
}

void CApplication::ResetPointerHandlers() {
  pointer_handlers_.ForEach([](PointerHandler& handler) { handler.CancelPress(); });
  // The first slot is the dispatcher's.
  pointer_handlers_.ClearFrom(1);
}

ModalPumpOnce::ModalPumpOnce() : previous_(std::exchange(GetApplication().pump_once_, true)) {}

ModalPumpOnce::~ModalPumpOnce() { GetApplication().pump_once_ = previous_; }

}  // namespace toolkit
