// Keyboard, text output and the relative pointer.
#pragma once

#include "platform/efi/system.h"

namespace efi {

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

struct InputKey {
  ScanCode scan_code = ScanCode::None;
  char16_t character = 0;

  bool operator==(const InputKey&) const = default;
};

inline constexpr uint32_t kShiftStateValid = 0x80000000;
inline constexpr uint32_t kRightShiftPressed = 0x01;
inline constexpr uint32_t kLeftShiftPressed = 0x02;
inline constexpr uint32_t kRightControlPressed = 0x04;
inline constexpr uint32_t kLeftControlPressed = 0x08;
inline constexpr uint32_t kRightAltPressed = 0x10;
inline constexpr uint32_t kLeftAltPressed = 0x20;
inline constexpr uint32_t kRightLogoPressed = 0x40;
inline constexpr uint32_t kLeftLogoPressed = 0x80;
inline constexpr uint32_t kMenuKeyPressed = 0x100;
inline constexpr uint32_t kSysReqPressed = 0x200;

inline constexpr uint8_t kToggleStateValid = 0x80;
inline constexpr uint8_t kScrollLockActive = 0x01;
inline constexpr uint8_t kNumLockActive = 0x02;
inline constexpr uint8_t kCapsLockActive = 0x04;

struct KeyData {
  InputKey key;
  uint32_t shift_state = 0;
  uint8_t toggle_state = 0;
};
static_assert(sizeof(KeyData) == 12);

struct SimpleTextInputProtocol {
  static constexpr Guid kGuid{"387477C1-69C7-11D2-8E39-00A0C969723B"};

  Status (*Reset)(SimpleTextInputProtocol*, bool extended);
  Status (*ReadKeyStroke)(SimpleTextInputProtocol*, InputKey*);
  EventHandle wait_for_key;
};

struct SimpleTextInputExProtocol {
  static constexpr Guid kGuid{"DD9E7534-7762-4698-8C14-F58517A625AA"};

  Status (*Reset)(SimpleTextInputExProtocol*, bool extended);
  Status (*ReadKeyStrokeEx)(SimpleTextInputExProtocol*, KeyData*);
  EventHandle wait_for_key;
  Status (*SetState)(SimpleTextInputExProtocol*, const uint8_t* toggle_state);
  Status (*RegisterKeyNotify)(SimpleTextInputExProtocol*, const KeyData*,
                              Status (*notify)(KeyData*), void** registration);
  Status (*UnregisterKeyNotify)(SimpleTextInputExProtocol*, void* registration);
};

enum class TextColor : uint8_t {
  Black,
  Blue,
  Green,
  Cyan,
  Red,
  Magenta,
  Brown,
  LightGray,
  DarkGray,
  LightBlue,
  LightGreen,
  LightCyan,
  LightRed,
  LightMagenta,
  Yellow,
  White,
};

constexpr uint8_t TextAttribute(TextColor foreground, TextColor background) {
  return std::to_underlying(foreground) | std::to_underlying(background) << 4;
}

struct SimpleTextOutputMode {
  int32_t max_mode;
  int32_t mode;
  int32_t attribute;
  int32_t cursor_column;
  int32_t cursor_row;
  bool cursor_visible;
};

struct SimpleTextOutputProtocol {
  static constexpr Guid kGuid{"387477C2-69C7-11D2-8E39-00A0C969723B"};

  Status (*Reset)(SimpleTextOutputProtocol*, bool extended);
  Status (*OutputString)(SimpleTextOutputProtocol*, const char16_t* text);
  Status (*TestString)(SimpleTextOutputProtocol*, const char16_t* text);
  Status (*QueryMode)(SimpleTextOutputProtocol*, size_t mode, size_t* columns, size_t* rows);
  Status (*SetMode)(SimpleTextOutputProtocol*, size_t mode);
  Status (*SetAttribute)(SimpleTextOutputProtocol*, size_t attribute);
  Status (*ClearScreen)(SimpleTextOutputProtocol*);
  Status (*SetCursorPosition)(SimpleTextOutputProtocol*, size_t column, size_t row);
  Status (*EnableCursor)(SimpleTextOutputProtocol*, bool visible);
  SimpleTextOutputMode* mode;
};
static_assert(sizeof(SimpleTextOutputProtocol) == 80);

struct SimplePointerState {
  int32_t relative_x;
  int32_t relative_y;
  int32_t relative_z;
  bool left_button;
  bool right_button;
};

struct SimplePointerProtocol {
  static constexpr Guid kGuid{"31878C87-0B75-11D5-9A4F-0090273FC14D"};

  Status (*Reset)(SimplePointerProtocol*, bool extended);
  Status (*GetState)(SimplePointerProtocol*, SimplePointerState*);
  EventHandle wait_for_input;
  void* mode;
};

}  // namespace efi
