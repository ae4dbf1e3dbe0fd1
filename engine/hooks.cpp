#include "engine/hooks.h"

namespace engine {

void CallHook(Hook<void()> hook) {
  CallHook(hook, [] {});
}

bool CallPostPasswordHook(bool (*fallback)()) {
  const auto functions = FindHook(HookPostPasswordCheck);
  if (!functions) return fallback();
  bool screen_changed = false;
  for (auto* function : *functions) screen_changed |= function();
  return screen_changed;
}

}  // namespace engine
