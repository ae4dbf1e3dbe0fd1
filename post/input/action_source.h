// The events that drive the text-mode controls, and where they come from.
#pragma once

#include <cstdint>

#include "platform/event.h"
#include "platform/key.h"

namespace post {

struct ActionRecord {
  enum class Kind { None, Key, Ticks, Mouse };

  bool IsKey() const { return kind == Kind::Key; }
  // Whether this is that key, under the matching rules for modifiers.
  bool Is(const KeyCombination& pattern) const;
  // What the key or click means; KeyAction::None for the other kinds.
  KeyAction Meaning() const;
  void Clear() { *this = {}; }

  Kind kind = Kind::None;
  KeyRecord key{};
  uint32_t ticks = 0;  // Of 100 milliseconds, since the last action of this kind.
  MouseAction mouse{};
};

// Turns keys and the passing of time into actions.
class InputActionSource {
 public:
  InputActionSource();
  InputActionSource(const InputActionSource&) = delete;

  // The action still pending, else the ticks counted, else a key that arrives within
  // 50 milliseconds. Null when there is none of these.
  ActionRecord* GetAction();
  void ClearAction() { action_.Clear(); }

  // Drops the pending action and waits for the next.
  ActionRecord& NextAction();

 private:
  ActionRecord action_;
  volatile uint32_t ticks_ = 0;
  Event timer_;
};

}  // namespace post
