// How a control reports to its owner.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>

#include "platform/base.h"
#include "platform/efi/system.h"
#include "platform/key.h"

namespace toolkit {

// The owner's name for a control. Null is none: the user's actions are then not reported.
using ActionId = void*;

// A key that a control passes on to its owner arrives with its KeyAction as the code. So Enter
// reads as Activate, Esc as Dismiss and Up as GridFocus.
enum class ControlEvent : uint32_t {
  GridFocus = 3,  // No number when the focus enters, kGridFocusLeft when it leaves.
  Activate = 9,   // Also: the value has changed.
  Dismiss = 13,
  Refresh = 23,     // Periodic; from a picker with kPickerOpened or kPickerClosed.
  FocusIn = 26,     // Number 1.
  FocusOut = 27,    // Number 0.
  PointerIn = 28,   // Number 0.
  PointerOut = 29,  // Number 1.
  FocusedItem = 30,
  Editing = 31,
  LabelClicked = 32,
};

constexpr ControlEvent EventOfKey(KeyAction action) { return static_cast<ControlEvent>(action); }

// The number that comes with Activate from an item button or a tree node.
inline constexpr uint64_t kSecondaryAction = 0;
inline constexpr uint64_t kMainAction = 3;

inline constexpr uint64_t kGridFocusLeft = 3;
inline constexpr uint64_t kPickerOpened = 3001;
inline constexpr uint64_t kPickerClosed = 3002;

// The owner of a password box leaves this in ActionEvent::key to refuse a character.
inline constexpr char16_t kRefusedKey = 0x2000;

// An event with its data, of which at most one field is set. All of it is borrowed for the call.
struct ActionEvent {
  ControlEvent code{};
  // A row's index, a switch's state, a confirmed number, or one of the constants above.
  std::optional<uint64_t> number{};
  // A confirmed text.
  std::optional<StringView> text{};
  // A confirmed date or time.
  const efi::Time* time = nullptr;
  // The ids of a reorderable list in their new order.
  std::span<const uint16_t> order{};
  // With FocusedItem: the control that has the focus now.
  ActionId item = nullptr;
  // With a key that is passed on. From a password box it is the character, which the owner may
  // change or refuse. From a page it is 0, and the owner sets it to say that it handled the key.
  char16_t* key = nullptr;
};

// The callback may free the control that calls it.
using ActionCallback = std::function<void(ActionId, const ActionEvent&)>;

}  // namespace toolkit
