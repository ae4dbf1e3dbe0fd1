// The default values that a question's opcodes declare.
#pragma once

#include "engine/forms/parser/parse_context.h"
#include "engine/forms/records.h"

namespace engine {

// The bytes that a question takes in its variable, whatever its options' conditions say.
size_t GetDeclaredWidth(Opcode question);

// Fills in the control's defaults from its opcode's flags, options and DEFAULTs. Without any they
// stay empty; a default that is an expression only sets ControlFlags::DefaultByExpression.
void CollectDefaults(ControlRecord& control, const ParseContext& context);

}  // namespace engine
