// Keys as the consoles report them, and the actions that the key map turns them into.
#pragma once

#include <cstdint>

#include "platform/efi/console.h"

using efi::ScanCode;

// Bits of a key's shift state. The two-sided masks accept either key of the pair in a pattern.
namespace shift {
inline constexpr uint32_t kRightShift = efi::kRightShiftPressed;
inline constexpr uint32_t kLeftShift = efi::kLeftShiftPressed;
inline constexpr uint32_t kShift = kLeftShift | kRightShift;
inline constexpr uint32_t kControl = efi::kLeftControlPressed | efi::kRightControlPressed;
inline constexpr uint32_t kAlt = efi::kLeftAltPressed | efi::kRightAltPressed;
inline constexpr uint32_t kLogo = efi::kLeftLogoPressed | efi::kRightLogoPressed;
inline constexpr uint32_t kMenu = efi::kMenuKeyPressed;
inline constexpr uint32_t kSystemRequest = efi::kSysReqPressed;
inline constexpr uint32_t kValid = efi::kShiftStateValid;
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
