// Keys as the consoles report them, and the actions that the key map turns them into.
#pragma once

#include <cstdint>

// UEFI scan codes of the keys that have no character.
enum class ScanCode : uint16_t {
  None,
  Up,
  Down,
  Right,
  Left,
  Home,
  End,
  Insert,
  Delete,
  PageUp,
  PageDown,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  Escape,
};

// Bits of a key's shift state. The two-sided masks accept either key of the pair in a pattern.
namespace shift {
inline constexpr uint32_t kRightShift = 0x001;
inline constexpr uint32_t kLeftShift = 0x002;
inline constexpr uint32_t kShift = 0x003;
inline constexpr uint32_t kControl = 0x00C;
inline constexpr uint32_t kAlt = 0x030;
inline constexpr uint32_t kLogo = 0x0C0;
inline constexpr uint32_t kMenu = 0x100;
inline constexpr uint32_t kSystemRequest = 0x200;
inline constexpr uint32_t kValid = 0x80000000;
}  // namespace shift

// Toggle-state bit: the device also reports presses of a modifier on its own.
inline constexpr uint8_t kKeyStateExposed = 0x40;

// A key with its modifiers, as hot keys and accepted-key lists name it.
struct KeyCombination {
  ScanCode scan_code = ScanCode::None;
  char16_t character = 0;
  uint32_t shift_state = 0;

  bool operator==(const KeyCombination&) const = default;
};
static_assert(sizeof(KeyCombination) == 8);

// One key press, in the layout of the key-code protocol.
struct KeyRecord {
  ScanCode scan_code = ScanCode::None;
  char16_t character = 0;
  uint32_t shift_state = 0;
  uint8_t toggle_state = 0;
  uint32_t key_code = 0;  // The key's position on the keyboard (EFI_KEY).
  uint32_t platform_data = 0;

  KeyCombination combination() const { return {scan_code, character, shift_state}; }
  bool IsEmpty() const { return scan_code == ScanCode::None && character == 0; }
};
static_assert(sizeof(KeyRecord) == 20);

// What a key or a click means to a control.
enum class KeyAction : uint8_t {
  None,
  Left,
  Right,
  Up,
  Down,
  PageUp,
  PageDown,
  Tab,
  ShiftTab,
  Enter,
  Increase,
  Decrease,
  Backspace,
  Escape,
  Letter,
  Digit,
  ScrollHelpUp,
  ScrollHelpDown,
  Home,
  End,
  LeftClick,
  LeftDown,
  LeftUp,
  Space = 24,
};

// A pointer event on the text screen.
struct MouseAction {
  enum class Kind : uint32_t {
    RightClick = 1,
    LeftClick = 2,
    LeftDoubleClick = 4,
    LeftDown = 6,
    LeftUp = 9,
  };

  uint32_t row = 0;
  uint32_t column = 0;
  Kind kind{};
};
