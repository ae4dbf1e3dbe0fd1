// The standard, manufacturing and user default values.
#pragma once

#include <cstdint>

#include "engine/variables/variable_cache.h"
#include "platform/base.h"

namespace engine {

struct ControlRecord;
struct PageRecord;

// Builds both default arrays: the stored values, overlaid with the defaults of the questions and
// then with the platform's default stores.
Status BuildDefaultArrays();
// BuildDefaultArrays, and the platform's default boot, driver and legacy device orders.
Status LoadBootOrderDefaults();

// Whether loading the set gives the question a value: its forms declare one for that set, or the
// platform's default store of the set holds its variable.
bool HasDefaultIn(DefaultSet set, const ControlRecord& control);

// The language code at the last LoadBootOrderDefaults, which loading previous values returns to.
ByteVector& SavedLanguageValue();

// Enters the defaults of a page parsed while setup runs. Variables from `first_added` on also get
// them in the cache, unless their store gave a value.
void ApplyPageDefaults(const PageRecord& page, VariableIndex first_added);
// What a reset button does: gives the page's questions the values of one default store.
Status ApplyControlDefaults(const PageRecord& page, uint16_t default_id);

Status SaveUserDefaults();
void LoadUserDefaults();

// Creates the engine's own variable from the defaults on the very first boot.
Status LoadFirstBootDefaults();

}  // namespace engine
