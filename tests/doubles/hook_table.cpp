// Without the driver's table no hook is listed, so every hook runs its caller's default.
#include "engine/hooks.h"

[[gnu::weak]] std::span<const engine::HookRun> engine::HookTable() { return {}; }
