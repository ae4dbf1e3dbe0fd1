// The power-on prompt for the password of a locked drive.
#pragma once

#include "platform/protocols/hdd_security.h"

namespace engine {

// Asks up to three times. The boot goes on whether or not the drive was unlocked.
void PromptHddPassword(HddSecurityEntry& drive);

}  // namespace engine
