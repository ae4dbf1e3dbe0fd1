// Binding the prebuilt pages to the form sets that they were built from.
#pragma once

#include <span>

#include "engine/forms/form_set_items.h"

namespace engine {

// Refills the model's pages from the prebuilt ones. A page whose form set is among the items takes
// its handle and opcodes; when that form set has changed since the build, it is parsed in place of
// its prebuilt pages. Either way its item is marked as prebuilt.
void BindPrebuiltPages(std::span<FormSetItem> items);

}  // namespace engine
