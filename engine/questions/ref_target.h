// Links that lead into another form set or to another device's forms.
#pragma once

#include "platform/base.h"

namespace engine {

struct ControlRecord;
struct PageRecord;

// Fills in the destination page and question of a REF that stands on `page`.
Status MatchDevicePathPage(const PageRecord& page, ControlRecord& control);

}  // namespace engine
