// The engine's map from keys and clicks to actions.
#pragma once

#include "engine/hooks.h"
#include "platform/key.h"

namespace post {

using engine::HookMapKey;
using engine::HookMapMouseAction;

// The hooks' defaults.
KeyAction MapKeyToAction(KeyRecord key);
KeyAction MapClickToAction(const MouseAction& click);

KeyAction CallMapKeyHook(const KeyRecord& key);
KeyAction CallMapMouseHook(const MouseAction& click);

// The same scan code and character, and modifiers that the pattern accepts.
bool KeyMatches(const KeyRecord& key, const KeyCombination& pattern);

// A key that changes only the keyboard's state: Caps Lock, Num Lock or Scroll Lock, or a modifier
// pressed alone, which brings neither a scan code nor a character.
bool ChangesOnlyKeyboardState(const KeyRecord& key);

}  // namespace post
