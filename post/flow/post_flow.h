// Power-on from the boot manager's call to the operating system.
#pragma once

#include "platform/base.h"

namespace post {

// Waits out the time-out, enters setup when that is asked for, and boots. It returns only from
// the fast flow (Unsupported when that was given up: the boot manager then calls again) and from
// a nested call, which just runs setup.
Status RunPostAndBoot();

}  // namespace post
