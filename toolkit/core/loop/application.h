// The application object and the one polling loop in which all user interaction happens.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "platform/key.h"
#include "toolkit/core/input/pointer_device.h"
#include "toolkit/core/loop/handlers.h"
#include "toolkit/core/loop/slot_table.h"

namespace toolkit {

class CApplication {
 public:
  using KeyHandlers = SlotTable<KeyHandler, 5>;
  using PointerHandlers = SlotTable<PointerHandler, 5>;

  CApplication();

  // The main loop. It ends after the turn in which Quit was called.
  void Run();
  void Quit() { quit_ = true; }
  bool IsQuitting() const { return quit_; }

  // A dialog's loop: it refreshes no deferred window and applies no package changes. It ends
  // after the turn in which QuitModal was called, which ends the modal loops around it too, or
  // after one turn while a ModalPumpOnce exists.
  void RunModal();
  void QuitModal() { modal_quit_ = true; }
  bool IsModalQuitting() const { return modal_quit_; }

  // Has the listeners of that kind notified at the start of the next turn.
  void RequestRepaint(RepaintKind kind) { RequestFlag(kind) = true; }
  // The slot taken, or kNoSlot.
  int AddListener(RepaintListener& listener, RepaintKind kind, uint32_t argument = 0);
  void RemoveListener(const RepaintListener& listener);
  void NotifyListeners(RepaintKind kind);

  // The slot taken, or kNoSlot. The period must be above 0.
  int AddPeriodic(PeriodicTask& task, uint32_t period_ms);
  void RunPeriodic();

  KeyHandlers& key_handlers() { return key_handlers_; }
  // The last key read; a wheel step counts as the key Up or Down.
  const KeyRecord& current_key() const { return current_key_; }
  // True when keys come from the extended text input, for want of the key-code protocol.
  bool HasExtendedInput() const { return has_extended_input_; }
  // False when no key was waiting.
  bool PollKeyboard();
  void DispatchKey();

  void BroadcastAddFocusable(CView* view, bool enabled);
  void BroadcastFocusFirst();
  void BroadcastClearFocus();
  void BroadcastSetFocus(CView* view);

  PointerHandlers& pointer_handlers() { return pointer_handlers_; }
  int pointer_x() const { return pointer_x_; }
  int pointer_y() const { return pointer_y_; }
  // Starts a run with no button held and no time owed to the periodic tasks.
  void AttachPointerDevice(PointerDeviceProtocol& protocol);
  void DetachPointerDevice() { pointer_device_.reset(); }
  // Null while none is attached.
  CPointerDevice* pointer_device() { return pointer_device_ ? &*pointer_device_ : nullptr; }
  // False when the device had nothing new.
  bool PollPointer();
  // Keeps the release of a press from reaching the dialog that the press opened.
  void ClearLeftHeld() { left_held_ = false; }

  // Every pointer handler forgets the view it hovers over.
  void BroadcastPointerReset();
  // Ends the press and the drags in progress, without a click.
  void ResetPointerHandlers();

 private:
  friend class ModalPumpOnce;

  struct PeriodicSlot {
    PeriodicTask* task = nullptr;
    uint32_t period_ms = 0;
    uint32_t last_run_ms = 0;
  };
  struct ListenerSlot {
    RepaintListener* listener = nullptr;
    RepaintKind kind{};
    uint32_t argument = 0;
  };

  bool& RequestFlag(RepaintKind kind) { return requests_[static_cast<size_t>(kind) - 1]; }
  void RepaintAndPoll();
  void DispatchButtons(const PointerRecord& report);
  void SendPointer(void (PointerHandler::*event)(int, int));

  bool quit_ = false;
  bool modal_quit_ = false;
  bool pump_once_ = false;
  std::array<bool, 3> requests_{};
  std::array<ListenerSlot, 10> listeners_;
  std::array<PeriodicSlot, 20> periodic_;

  KeyHandlers key_handlers_;
  KeyRecord current_key_;
  bool has_extended_input_ = false;

  PointerHandlers pointer_handlers_;
  std::optional<CPointerDevice> pointer_device_;
  int pointer_x_ = 0;
  int pointer_y_ = 0;
  bool left_held_ = false;
  bool right_held_ = false;
};

CApplication& GetApplication();

// While one exists, RunModal returns after a single turn. A long action uses it to keep the
// screen and the input going between its steps.
class ModalPumpOnce {
 public:
  ModalPumpOnce();
  ModalPumpOnce(const ModalPumpOnce&) = delete;
  ModalPumpOnce& operator=(const ModalPumpOnce&) = delete;
  ~ModalPumpOnce();

 private:
  bool previous_;
};

}  // namespace toolkit
