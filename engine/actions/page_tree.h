// Submit and discard of one page together with the pages that its links lead to.
#pragma once

#include <cstddef>

#include "platform/base.h"

namespace engine {

// Stores the cached values of these pages' questions, and nothing else of their variables.
Status SavePageTree(size_t page_index);
// Returns these pages' questions to their stored values.
Status DiscardPageTree(size_t page_index);

}  // namespace engine
