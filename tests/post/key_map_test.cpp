// The engine's own map from keys and clicks to the actions of the text-mode controls.
#include "post/input/key_map.h"

#include "tests/support/gtest.h"

namespace post {
namespace {

TEST(KeyMap, KeysMapByTheirCharacterScanCodeAndModifiers) {
  using shift::kLeftShift;
  using shift::kRightShift;
  using shift::kValid;
  const struct {
    const char* name;
    KeyRecord key;
    KeyAction action;
  } cases[] = {
      {"Enter", {.character = u'\r'}, KeyAction::Enter},
      {"Tab", {.character = u'\t'}, KeyAction::Tab},
      {"Tab with only the valid bit", {.character = u'\t', .shift_state = kValid}, KeyAction::Tab},
      {"Shift+Tab, left",
       {.character = u'\t', .shift_state = kValid | kLeftShift},
       KeyAction::ShiftTab},
      {"Shift+Tab, right", {.character = u'\t', .shift_state = kRightShift}, KeyAction::ShiftTab},
      {"Backspace", {.character = u'\b'}, KeyAction::Backspace},
      {"minus", {.character = u'-'}, KeyAction::Decrease},
      {"plus", {.character = u'+'}, KeyAction::Increase},
      {"space", {.character = u' '}, KeyAction::Space},
      {"Left", {.scan_code = ScanCode::Left}, KeyAction::Left},
      {"Right", {.scan_code = ScanCode::Right}, KeyAction::Right},
      {"Up", {.scan_code = ScanCode::Up}, KeyAction::Up},
      {"Down", {.scan_code = ScanCode::Down}, KeyAction::Down},
      {"Esc", {.scan_code = ScanCode::Escape}, KeyAction::Escape},
      {"Page Up", {.scan_code = ScanCode::PageUp}, KeyAction::PageUp},
      {"Page Down", {.scan_code = ScanCode::PageDown}, KeyAction::PageDown},
      {"Home", {.scan_code = ScanCode::Home}, KeyAction::Home},
      {"End", {.scan_code = ScanCode::End}, KeyAction::End},
      {"k", {.character = u'k'}, KeyAction::ScrollHelpUp},
      {"m", {.character = u'm'}, KeyAction::ScrollHelpDown},
      {"capital K is a letter", {.character = u'K'}, KeyAction::Letter},
      {"Shift+k is a letter", {.character = u'k', .shift_state = kLeftShift}, KeyAction::Letter},
      {"a digit", {.character = u'7'}, KeyAction::Digit},
      {"Ctrl+Left",
       {.scan_code = ScanCode::Left, .shift_state = shift::kControl & ~kLeftShift},
       KeyAction::None},
      {"Shift+Enter", {.character = u'\r', .shift_state = kLeftShift}, KeyAction::None},
      {"a symbol", {.character = u'/'}, KeyAction::None},
      {"F1", {.scan_code = ScanCode::F1}, KeyAction::None},
  };
  for (const auto& c : cases) EXPECT_EQ(MapKeyToAction(c.key), c.action) << c.name;
}

TEST(KeyMap, ClicksMapByTheirKind) {
  using Kind = MouseAction::Kind;
  const struct {
    uint32_t kind;
    KeyAction action;
  } cases[] = {
      {1, KeyAction::Escape},   {2, KeyAction::LeftClick}, {4, KeyAction::Enter},
      {6, KeyAction::LeftDown}, {9, KeyAction::LeftUp},    {0, KeyAction::None},
      {3, KeyAction::None},     {10, KeyAction::None},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MapClickToAction({.kind = static_cast<Kind>(c.kind)}), c.action) << c.kind;
  }
}

}  // namespace
}  // namespace post
