// Whether a control is shown, grey or hidden, and the checks that hold up leaving or saving.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/ifr/opcode.h"
#include "engine/variables/variable_index.h"
#include "platform/base.h"

namespace engine {

struct ControlRecord;
struct PageRecord;

enum class ConditionState : uint8_t {
  Shown = 0,
  Hidden = 1,
  Grayed = 3,
  Inconsistent = 4,
  NoSubmit = 5,
};

// At the user's access level, a question that no password rule names is grey to it.
ConditionState EvaluateControlCondition(const ControlRecord& control);
// The state of one option of a question. `scope` runs from the option's outermost condition to
// at least the end of `option`.
ConditionState EvaluateOptionCondition(const ControlRecord& control, Bytes scope,
                                       const uint8_t* option);

// The conditions still open at `target` on the way from `first`, outermost first.
std::vector<Opcode> EnclosingConditions(Opcode first, const uint8_t* target);

// Setup opens at the user's access level only when the forms give that level questions of its
// own, through the password rule that shows them to it; every other level opens it.
bool AccessLevelOpensSetup();

// Whether the access level that setup runs at may change the question: the user's level only
// changes the questions that it is shown.
bool AccessLevelMayChange(const ControlRecord& control);

// What loads many values at once leaves to the access level: at the user's level, the values of
// the questions that it may not change, to be put back once the load is done.
class ValuesOutOfReach {
 public:
  static ValuesOutOfReach Take();
  void PutBack() const;

 private:
  struct Kept {
    VariableIndex variable;
    size_t offset;
    ByteVector value;
  };
  std::vector<Kept> kept_;
};

// True when a check holds; the user has then seen its message.
bool CheckInconsistentIf(const PageRecord& page);
bool CheckNoSubmitIf();

}  // namespace engine
