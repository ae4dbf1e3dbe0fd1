// Controls that stand for items which the engine generates (boot options, languages, drives).
// A form marks one by a condition that tests a question stored in a special variable.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/variables/variable_index.h"

namespace engine {

struct ControlRecord;
struct SpecialRecord;

inline constexpr uint16_t kNoSpecialItem = 0xFFFE;
inline constexpr uint16_t kSpecialListTemplate = 0xFFFF;  // Stands for every row of a list.

struct SpecialCondition {
  const SpecialRecord* record;
  VariableIndex variable;  // Of the question tested.
  uint16_t question_id;
  uint16_t key;  // The value that the question is compared with.
};

std::optional<SpecialCondition> FindSpecialCondition(const ControlRecord& control);
// The key of FindSpecialCondition, or kNoSpecialItem.
uint16_t GetSpecialItemKey(const ControlRecord& control, const SpecialRecord** record = nullptr);
// The variable of the question that the control's outermost condition tests, if it tests one.
std::optional<VariableIndex> FindConditionQuestion(const ControlRecord& control);

}  // namespace engine
