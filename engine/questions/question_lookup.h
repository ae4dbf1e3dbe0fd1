// Finding questions, variables and pages by the ids that IFR refers to them with.
#pragma once

#include <optional>

#include "engine/forms/records.h"

namespace engine {

const ControlRecord* FindControlByQuestionId(const PageRecord& page, ifr::QuestionId id);
// On the page itself first, then on the other pages of its package list.
const ControlRecord* FindQuestion(const PageRecord& page, ifr::QuestionId id);

std::optional<VariableIndex> FindVariableIndex(efi::HiiHandle handle, ifr::VarStoreId id);

// The first published page of the form set; null when there is none.
const PageRecord* FindPageByFormSetGuid(const Guid& form_set);
// Whether the page's driver has the device path that the text spells out.
bool HasDevicePathText(const PageRecord& page, StringView text);

}  // namespace engine
