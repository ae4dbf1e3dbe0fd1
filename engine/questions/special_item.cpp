#include "engine/questions/special_item.h"

#include <algorithm>

#include "engine/expressions/conditions.h"
#include "engine/forms/model.h"
#include "engine/questions/question_lookup.h"

namespace engine {
namespace {

// The comparison that opens a SUPPRESS_IF or GRAY_OUT_IF, without its special record.
std::optional<SpecialCondition> TestedQuestion(const ControlRecord& control, Opcode condition) {
  using enum ifr::Op;
  if (condition.code() != SuppressIf && condition.code() != GrayOutIf) return std::nullopt;
  Opcode test = condition.Next();
  if (test.code() == Not) test = test.Next();
  if (test.code() != EqIdVal && test.code() != EqIdValList) return std::nullopt;

  const auto [header, id, value] = test.As<ifr::EqIdVal>();
  const PageRecord* page = GetPageRecord(control.page);
  const ControlRecord* question = page ? FindQuestion(*page, id) : nullptr;
  if (!question) return std::nullopt;
  const uint16_t key = test.code() == EqIdVal ? value : test.As<uint16_t>(sizeof(ifr::EqIdValList));
  return SpecialCondition{nullptr, question->variable, id, key};
}

}  // namespace

std::optional<SpecialCondition> FindSpecialCondition(const ControlRecord& control) {
  const std::vector<SpecialRecord>& specials = Forms().special_records;
  for (Opcode condition : EnclosingConditions(control.condition, control.opcode.rest().data())) {
    auto tested = TestedQuestion(control, condition);
    const VariableRecord* variable = tested ? GetVariableRecord(tested->variable) : nullptr;
    if (!variable) continue;
    const auto special = std::ranges::find(specials, variable->guid, &SpecialRecord::guid);
    if (special == specials.end()) continue;
    tested->record = &*special;
    return tested;
  }
  return std::nullopt;
}

uint16_t GetSpecialItemKey(const ControlRecord& control, const SpecialRecord** record) {
  const auto condition = FindSpecialCondition(control);
  if (record) *record = condition ? condition->record : nullptr;
  return condition ? condition->key : kNoSpecialItem;
}

std::optional<VariableIndex> FindConditionQuestion(const ControlRecord& control) {
  const auto tested = TestedQuestion(control, control.condition);
  if (!tested) return std::nullopt;
  return tested->variable;
}

}  // namespace engine
