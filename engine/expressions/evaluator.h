// The evaluator of IFR expressions. `control` gives the page, the strings and the meaning of THIS.
#pragma once

#include "engine/expressions/ifr_value.h"
#include "engine/ifr/opcode.h"
#include "platform/base.h"

namespace engine {

struct ControlRecord;

// The expression that opens a condition or a VALUE. It must leave exactly one value.
Result<IfrValue> EvaluateIfrExpression(Opcode owner, const ControlRecord& control);

// The expression of a READ or WRITE, which may also use GET, SET and MAP. Undefined when it fails.
IfrValue EvaluateQuestionExpression(Opcode first, const ControlRecord& control);
// Runs the READ, WRITE and default expressions of a question, and stores what READ yields.
void RunQuestionExpressions(const ControlRecord& control);

// What the question's first DEFAULT evaluates to, as the bytes of the question.
Result<ByteVector> EvaluateControlDefault(const ControlRecord& control);

}  // namespace engine
