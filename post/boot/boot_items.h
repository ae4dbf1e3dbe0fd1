// The setup questions whose options exist only at run time: priorities and the language.
#pragma once

#include <cstdint>

#include "platform/base.h"

namespace engine {
struct ControlRecord;
}

namespace post {

// Fills the engine's language list from "PlatformLangCodes", with the codes alone: the boot
// needs no more, and each name is a string read through HII.
void BuildLanguageList();
// Gives each language of the list its name in itself, where it has none yet.
void NameLanguages();

// Each gives a one-of control its own copy of its IFR, with one option per choice.
void FillLanguageOptions(engine::ControlRecord& control);
void FillBootOptionChoices(engine::ControlRecord& control, uint16_t selected);
void FillDriverOptionChoices(engine::ControlRecord& control, uint16_t selected);
// Over the devices of the current legacy group.
void FillLegacyGroupChoices(engine::ControlRecord& control, uint16_t selected);

// Each drops the option from its list and its cached order, and tells the user.
Status DeleteBootOption(uint16_t number);
Status DeleteDriverOption(uint16_t number);

}  // namespace post
