// The IFR operators whose result follows from their operands alone.
#pragma once

#include <cstddef>
#include <optional>
#include <span>

#include "engine/expressions/ifr_value.h"
#include "engine/ifr/opcode.h"

namespace engine {

// How many operands the opcode takes off the stack; nothing when it is no such operator.
std::optional<size_t> CountOperands(ifr::Op code);
// The operands are in the order in which they were pushed.
Result<IfrValue> ApplyIfrOperator(Opcode opcode, std::span<const IfrValue> operands);

}  // namespace engine
