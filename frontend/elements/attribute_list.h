// From the rows of a style to what a control applies.
#pragma once

#include <vector>

#include "toolkit/controls/attributes.h"

namespace frontend {

// The rows and then the overrides, with their lengths scaled from the design to the screen.
std::vector<toolkit::Attribute> BuildAttributeList(toolkit::AttributeList rows,
                                                   toolkit::AttributeList overrides = {});

}  // namespace frontend
