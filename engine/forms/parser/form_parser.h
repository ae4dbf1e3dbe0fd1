// The walk over one form's opcodes that makes its controls.
#pragma once

#include "engine/forms/parser/form_set_package.h"
#include "engine/forms/parser/parse_context.h"
#include "engine/forms/parser/var_store_map.h"

namespace engine {

// Appends a control to the page for each statement, question and check of the form. `condition` is
// the form set's own condition around the form, if any. The controls' pages and the destinations
// of links are left to the caller, which numbers the pages.
void ParseFormOpcodes(PageRecord& page, Opcode form, Opcode condition,
                      const FormSetPackage& package, VarStoreMap& stores,
                      const ParseContext& context);

// CheckboxToggle when the checkbox's scope holds the toggle's GUID opcode, else Checkbox.
ControlType GetCheckboxControlType(Opcode checkbox);

// Follows a walk in stored order and knows the outermost condition that is open.
class OpenCondition {
 public:
  // The condition around `opcode`, which comes after the opcode of the previous call.
  Opcode At(Opcode opcode);

 private:
  Opcode condition_;
  Opcode end_;
};

}  // namespace engine
