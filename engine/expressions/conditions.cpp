#include "engine/expressions/conditions.h"

#include <algorithm>

#include "engine/expressions/evaluator.h"
#include "engine/forms/model.h"
#include "engine/ifr/accessors.h"
#include "engine/questions/control_value.h"
#include "engine/services/message_box.h"
#include "engine/state.h"
#include "engine/strings/hii_strings.h"
#include "engine/variables/variable_cache.h"
#include "platform/byte_reader.h"
#include "platform/debug.h"
#include "resources/string_id.h"

namespace engine {
namespace {

using ifr::Op;

// An expression that cannot be evaluated is false.
ConditionState StateOf(Opcode condition, const ControlRecord& control) {
  if (!EvaluateIfrExpression(condition, control).value_or({}).IsTrue())
    return ConditionState::Shown;
  switch (condition.code()) {
    case Op::SuppressIf:
    case Op::DisableIf: return ConditionState::Hidden;
    case Op::GrayOutIf: return ConditionState::Grayed;
    case Op::InconsistentIf: return ConditionState::Inconsistent;
    case Op::NoSubmitIf: return ConditionState::NoSubmit;
    default: return ConditionState::Shown;
  }
}

// Any other true condition outweighs a grey one.
ConditionState StateAt(Opcode first, const uint8_t* target, const ControlRecord& control) {
  ConditionState result = ConditionState::Shown;
  for (const Opcode condition : EnclosingConditions(first, target)) {
    const ConditionState state = StateOf(condition, control);
    if (state == ConditionState::Shown) continue;
    if (state != ConditionState::Grayed) return state;
    result = state;
  }
  return result;
}

bool AtUserLevel() { return State().password_access_level == AccessLevel::User; }

ConditionState StateByPasswordRule(PasswordRule rule) {
  if (!AtUserLevel()) return ConditionState::Shown;
  if (rule == PasswordRule::GrayedForUser) return ConditionState::Grayed;
  return rule == PasswordRule::HiddenForUser ? ConditionState::Hidden : ConditionState::Shown;
}

// Statements and links stay as they are, so that the user's own questions can be reached.
bool TakesAValue(const ControlRecord& control) {
  switch (control.type) {
    case ControlType::OneOf:
    case ControlType::Checkbox:
    case ControlType::CheckboxToggle:
    case ControlType::Numeric:
    case ControlType::String:
    case ControlType::Password:
    case ControlType::Date:
    case ControlType::Time:
    case ControlType::OrderedList:
    case ControlType::Action:
    case ControlType::ResetButton: return true;
    default: return false;
  }
}

ConditionState StateByConditions(const ControlRecord& control) {
  if (!control.opcode) return StateOf(control.condition, control);
  return StateAt(control.condition, control.opcode.rest().data(), control);
}

// Shows the message of the first check of that type that holds on the page.
bool ReportCheck(const PageRecord& page, ControlType type, StringId title) {
  if (!page.hii_handle) return false;
  for (const ControlRecord& control : page.controls) {
    if (control.type != type || EvaluateControlCondition(control) == ConditionState::Shown)
      continue;
    const StringId error = control.condition.As<ifr::Check>().error;
    if (PostMessageBox(GetHiiString(title), GetHiiString(control.hii_handle, error)).error() !=
        Status::NotFound)
      return true;
  }
  return false;
}

}  // namespace

std::vector<Opcode> EnclosingConditions(Opcode first, const uint8_t* target) {
  std::vector<Opcode> open;
  for (Opcode at = first; at && target && at.rest().data() < target; at = at.Next()) {
    if (at.code() != Op::End) {
      if (at.opens_scope()) open.push_back(at);
    } else if (!open.empty()) {
      open.pop_back();
    }
  }
  std::erase_if(open, [](Opcode scope) { return !IsCondition(scope.code()); });
  return open;
}

ConditionState EvaluateControlCondition(const ControlRecord& control) {
  if (control.Has(ControlFlags::HasExpressions)) RunQuestionExpressions(control);
  if (control.password_rule != PasswordRule::None)
    return StateByPasswordRule(control.password_rule);
  const ConditionState state = StateByConditions(control);
  if (state == ConditionState::Shown && AtUserLevel() && TakesAValue(control))
    return ConditionState::Grayed;
  return state;
}

bool AccessLevelOpensSetup() {
  if (!AtUserLevel()) return true;
  return std::ranges::any_of(Forms().pages, [](const PageRecord& page) {
    return std::ranges::any_of(page.controls, [](const ControlRecord& control) {
      return control.password_rule == PasswordRule::AlwaysShown;
    });
  });
}

bool AccessLevelMayChange(const ControlRecord& control) {
  return !AtUserLevel() || EvaluateControlCondition(control) == ConditionState::Shown;
}

ValuesOutOfReach ValuesOutOfReach::Take() {
  ValuesOutOfReach values;
  if (!AtUserLevel()) return values;
  const VariableArray& cache = VariableCache();
  for (const PageRecord& page : Forms().pages) {
    if (!page.hii_handle) continue;
    for (const ControlRecord& control : page.controls) {
      if (!IsQuestion(control.opcode.code()) || AccessLevelMayChange(control)) continue;
      const ValuePlace place = GetValuePlace(control);
      if (place.variable >= cache.size()) continue;
      if (const auto bytes = Slice(cache[place.variable], place.offset, place.size))
        values.kept_.push_back({place.variable, place.offset, ToVector(*bytes)});
    }
  }
  return values;
}

void ValuesOutOfReach::PutBack() const {
  for (const Kept& kept : kept_)
    ReportIfFailed(WriteVariableRange(VariableCache(), kept.variable, kept.offset, kept.value),
                   "Value out of the access level's reach not kept");
}

ConditionState EvaluateOptionCondition(const ControlRecord& control, Bytes scope,
                                       const uint8_t* option) {
  return StateAt(Opcode{scope}, option, control);
}

bool CheckInconsistentIf(const PageRecord& page) {
  return ReportCheck(page, ControlType::InconsistentIf, StringId::InconsistencyError);
}

bool CheckNoSubmitIf() {
  for (const PageRecord& page : Forms().pages)
    if (ReportCheck(page, ControlType::NoSubmitIf, StringId::SubmitError)) return true;
  return false;
}

}  // namespace engine
