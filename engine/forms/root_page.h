// The root page, which links to the top pages and is never shown itself.
#pragma once

#include "engine/forms/model.h"

namespace engine {

// Adds a link to `destination` behind its spacer. `opcode` is the link's REF, if it has one.
void AddRootLink(FormsModel& model, efi::HiiHandle handle, PageIndex destination,
                 const IfrBuffer& opcode = {});

// The link to the first form of a parsed form set. A form set that is parsed again keeps its link.
void LinkFormSetOnRoot(FormsModel& model, efi::HiiHandle handle, PageIndex first_page);

// A REF opcode for a link that no form set holds.
IfrBuffer MakeLinkOpcode(StringId prompt, StringId help);

}  // namespace engine
