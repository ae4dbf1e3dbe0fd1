// The post screen is drawn once the consoles have arrived; the password and key checks follow.
#pragma once

#include "platform/base.h"

namespace post {

// Watches for the console protocols. Those already installed are handled at once.
Status RegisterConsoleNotifies();

// Starts the post screen and its checks, each unless the consoles' arrival already has.
void EnsurePostScreen();

}  // namespace post
