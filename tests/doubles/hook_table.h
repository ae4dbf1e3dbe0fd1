// The hook table of the tests that do not link the driver's.
#pragma once

#include <vector>

#include "engine/hooks.h"

namespace test {

// Empty at first: no hook is listed, so each runs its caller's default.
std::vector<engine::HookRun>& HookRuns();

}  // namespace test
