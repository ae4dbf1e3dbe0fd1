// Template controls, which stand for a list that exists only at run time: boot options, legacy
// groups, drives, the forms of other drivers.
#pragma once

#include <vector>

#include "frontend/pages/question.h"

namespace frontend {

bool IsListTemplate(const engine::ControlRecord& control);

// The number of items that a template stands for now, before any is left out.
uint16_t CountListItems(const engine::ControlRecord& list_template);

// One question for each item that is to be shown. None for a control that is not a template.
std::vector<toolkit::Ref<Question>> ExpandSpecialControl(const engine::ControlRecord& control);

}  // namespace frontend
