// The prompt for the user and administrator passwords.
#pragma once

#include <cstddef>

#include "post/post_state.h"

namespace post {

// Asks until a password that is set has been entered, and records the level that it grants.
// Each wrong entry uses up one of `attempts`; None when they are gone.
AccessLevel PromptSystemPassword(size_t& attempts);

// Also publishes the level as "SystemAccess".
void RecordAccessLevel(AccessLevel level);

}  // namespace post
