#pragma once

#include <optional>

#include "platform/base.h"

namespace post {

// Tries "BootNext", the leading active options of "BootOrder" and then the boot flow's fallback.
// The fast flow has one attempt, whose status is the result. Otherwise there is no result: nothing
// took the machine over, or setup was asked for.
std::optional<Status> BootInOrder();

}  // namespace post
