#include "post/input/key_map.h"

#include "engine/support/shift_state.h"
#include "platform/contains.h"
#include "platform/text.h"

namespace post {
namespace {

// Caps Lock, Num Lock and Scroll Lock, by their place on the keyboard.
constexpr uint32_t kLockKeyCodes[] = {31, 85, 103};

struct KeyActionRow {
  KeyCombination key;
  KeyAction action;
};

constexpr KeyActionRow kKeyActionTable[] = {
    {{.character = u'\r'}, KeyAction::Enter},
    {{.character = u'\t'}, KeyAction::Tab},
    {{.character = u'\t', .shift_state = shift::kShift}, KeyAction::ShiftTab},
    {{.character = u'\b'}, KeyAction::Backspace},
    {{.character = u'-'}, KeyAction::Decrease},
    {{.character = u' '}, KeyAction::Space},
    {{.character = u'+'}, KeyAction::Increase},
    {{ScanCode::Left}, KeyAction::Left},
    {{ScanCode::Right}, KeyAction::Right},
    {{ScanCode::Up}, KeyAction::Up},
    {{ScanCode::Down}, KeyAction::Down},
    {{ScanCode::Escape}, KeyAction::Escape},
    {{ScanCode::PageUp}, KeyAction::PageUp},
    {{ScanCode::PageDown}, KeyAction::PageDown},
    {{.character = u'k'}, KeyAction::ScrollHelpUp},
    {{.character = u'm'}, KeyAction::ScrollHelpDown},
    {{ScanCode::Home}, KeyAction::Home},
    {{ScanCode::End}, KeyAction::End},
};

}  // namespace

bool KeyMatches(const KeyRecord& key, const KeyCombination& pattern) {
  return key.scan_code == pattern.scan_code && key.character == pattern.character &&
         engine::CompareKeyShiftState(key.shift_state, pattern.shift_state);
}

KeyAction MapKeyToAction(KeyRecord key) {
  for (const KeyActionRow& row : kKeyActionTable) {
    if (KeyMatches(key, row.key)) return row.action;
  }
  if (IsUpper(key.character) || IsLower(key.character)) return KeyAction::Letter;
  return IsDigit(key.character) ? KeyAction::Digit : KeyAction::None;
}

KeyAction MapClickToAction(const MouseAction& click) {
  switch (click.kind) {
    case MouseAction::Kind::RightClick: return KeyAction::Escape;
    case MouseAction::Kind::LeftClick: return KeyAction::LeftClick;
    case MouseAction::Kind::LeftDoubleClick: return KeyAction::Enter;
    case MouseAction::Kind::LeftDown: return KeyAction::LeftDown;
    case MouseAction::Kind::LeftUp: return KeyAction::LeftUp;
  }
  return KeyAction::None;
}

KeyAction CallMapKeyHook(const KeyRecord& key) {
  return engine::CallHook(HookMapKey, MapKeyToAction, key);
}

KeyAction CallMapMouseHook(const MouseAction& click) {
  return engine::CallHook(HookMapMouseAction, MapClickToAction, click);
}

bool ChangesOnlyKeyboardState(const KeyRecord& key) {
  return key.IsEmpty() || Contains(kLockKeyCodes, key.key_code);
}

}  // namespace post
