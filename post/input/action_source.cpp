#include "post/input/action_source.h"

#include "post/input/key_map.h"
#include "post/input/key_reader.h"

namespace post {
namespace {

constexpr uint64_t kTickPeriod = Milliseconds(100);

}  // namespace

bool ActionRecord::Is(const KeyCombination& pattern) const {
  return IsKey() && KeyMatches(key, pattern);
}

KeyAction ActionRecord::Meaning() const {
  if (kind == Kind::Key) return CallMapKeyHook(key);
  return kind == Kind::Mouse ? CallMapMouseHook(mouse) : KeyAction::None;
}

InputActionSource::InputActionSource() {
  const auto count_tick = [](efi::EventHandle, void* context) {
    auto& source = *static_cast<InputActionSource*>(context);
    source.ticks_ = source.ticks_ + 1;
  };
  // Without the timer there are no ticks, but keys still work.
  auto timer = Event::Timer(efi::TimerDelay::Periodic, kTickPeriod, count_tick, this);
  if (timer) timer_ = std::move(*timer);
}

ActionRecord* InputActionSource::GetAction() {
  if (action_.kind != ActionRecord::Kind::None) return &action_;
  if (ticks_ != 0) {
    action_ = {.kind = ActionRecord::Kind::Ticks, .ticks = ticks_};
    ticks_ = 0;
    return &action_;
  }
  const std::optional<KeyRecord> key = ReadKeyWithTimeout();
  if (!key) return nullptr;
  action_ = {.kind = ActionRecord::Kind::Key, .key = *key};
  return &action_;
}

ActionRecord& InputActionSource::NextAction() {
  ClearAction();
  while (!GetAction()) {
  }
  return action_;
}

}  // namespace post
