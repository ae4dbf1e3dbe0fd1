// Turns a form set into pages, controls and variables. No firmware service is involved.
#pragma once

#include "engine/forms/model.h"
#include "engine/forms/parser/form_set_package.h"
#include "engine/forms/parser/parse_context.h"

namespace engine {

// Adds the form set to a model that has a root page. A form takes the place of a placeholder page
// with its form id and as many controls; every other form becomes a new page.
//
// Aborted when the form set is not for setup: one of another class adds nothing, and that of
// driver health, outside SendForm, adds pages that nothing lists.
Status ParseFormSet(FormsModel& model, const FormSetPackage& package, const ParseContext& context);

}  // namespace engine
