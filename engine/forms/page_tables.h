// Building the forms model of a setup session from the HII database, and releasing it.
#pragma once

#include "platform/base.h"
#include "platform/efi/hii.h"

namespace engine {

// Binds the prebuilt pages to their form sets, parses every other form set into the model and
// starts to watch the HII database for changes.
Status BuildPageTables();

// Returns to the prebuilt model. Every reference to a record ends here.
void FreePageTables();

// The first forms package of the handle's package list, with its header, when it opens with a
// FORM_SET.
Result<ByteVector> GetFormSetOfHandle(efi::HiiHandle handle);

struct FormSetTexts {
  StringId title;
  StringId help;
};

// InvalidParameter when the handle's forms are not in the model.
Result<FormSetTexts> GetFormSetTitleHelp(efi::HiiHandle handle);

}  // namespace engine
