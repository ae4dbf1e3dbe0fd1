#include "engine/ifr/accessors.h"

#include "engine/expressions/conditions.h"
#include "engine/forms/model.h"
#include "engine/strings/hii_strings.h"
#include "resources/string_id.h"

namespace engine {
namespace {

using ifr::Op;

enum class Limit { Minimum, Maximum, Step };

size_t NumericWidth(Opcode opcode) {
  return size_t{1} << (opcode.As<ifr::Numeric>().flags & ifr::kNumericSizeMask);
}

uint64_t NumericLimit(Opcode opcode, Limit limit) {
  const size_t width = NumericWidth(opcode);
  return opcode.NumberAt(sizeof(ifr::Numeric) + std::to_underlying(limit) * width, width);
}

// Calls `visit` with each option that no condition suppresses, until it answers false.
template <typename Visit>
void ForEachShownOption(const ControlRecord& control, Visit visit) {
  Opcode suppress;
  Opcode suppress_end;
  for (const Opcode inner : control.opcode.Scope()) {
    if (suppress && !inner.Precedes(suppress_end)) suppress = {};
    if (inner.code() == Op::SuppressIf && !suppress) {
      suppress = inner;
      suppress_end = inner.NextSibling();
    }
    if (inner.code() != Op::OneOfOption) continue;
    const bool hidden =
        suppress && EvaluateOptionCondition(control, suppress.rest(), inner.bytes().data()) ==
                        ConditionState::Hidden;
    if (!hidden && !visit(inner)) return;
  }
}

}  // namespace

bool IsQuestion(Op code) {
  switch (code) {
    case Op::OneOf:
    case Op::Checkbox:
    case Op::Numeric:
    case Op::Password:
    case Op::Action:
    case Op::Ref:
    case Op::Date:
    case Op::Time:
    case Op::String:
    case Op::OrderedList: return true;
    default: return false;
  }
}

bool IsCondition(Op code) {
  return code == Op::SuppressIf || code == Op::GrayOutIf || code == Op::DisableIf ||
         code == Op::InconsistentIf || code == Op::NoSubmitIf;
}

StringId GetPromptStringId(Opcode opcode) {
  const bool has_prompt = IsQuestion(opcode.code()) || opcode.code() == Op::ResetButton;
  return has_prompt ? opcode.As<ifr::Statement>().prompt : StringId{};
}

StringId GetHelpStringId(Opcode opcode) {
  const Op code = opcode.code();
  const bool has_help = IsQuestion(code) || code == Op::ResetButton || code == Op::Text;
  return has_help ? opcode.As<ifr::Statement>().help : StringId{};
}

StringId GetTitleStringId(Opcode opcode) {
  switch (opcode.code()) {
    case Op::Form: return opcode.As<ifr::Form>().title;
    case Op::FormSet: return opcode.As<ifr::FormSet>().title;
    case Op::Subtitle: return opcode.As<ifr::Statement>().prompt;
    default: return {};
  }
}

uint64_t GetQuestionMinimum(Opcode opcode) {
  switch (opcode.code()) {
    case Op::Numeric: return NumericLimit(opcode, Limit::Minimum);
    case Op::Password: return opcode.As<ifr::Password>().min_size;
    case Op::String: return opcode.As<ifr::StringQuestion>().min_size;
    default: return 0;
  }
}

uint64_t GetQuestionMaximum(Opcode opcode) {
  switch (opcode.code()) {
    case Op::Numeric: return NumericLimit(opcode, Limit::Maximum);
    case Op::Password: return opcode.As<ifr::Password>().max_size;
    case Op::String: return opcode.As<ifr::StringQuestion>().max_size;
    default: return 0;
  }
}

uint64_t GetQuestionStep(Opcode opcode) {
  return opcode.code() == Op::Numeric ? NumericLimit(opcode, Limit::Step) : 0;
}

size_t GetQuestionStorageWidth(Opcode opcode) {
  switch (opcode.code()) {
    case Op::OneOf:
    case Op::Numeric: return NumericWidth(opcode);
    case Op::Checkbox: return 1;
    case Op::Password:
    case Op::String: return GetQuestionMaximum(opcode) * sizeof(char16_t);
    case Op::Date: return sizeof(ifr::DateValue);
    case Op::Time: return sizeof(ifr::TimeValue);
    default: return 0;
  }
}

size_t GetQuestionVarOffset(const ControlRecord& control) {
  if (!IsQuestion(control.opcode.code())) return 0;
  if (control.scratch_offset != 0) return control.scratch_offset;
  const VariableRecord* variable = GetVariableRecord(control.variable);
  if (variable && variable->Is(VariableKind::NameValue)) return 0;
  return control.opcode.As<ifr::Question>().var_store_info;
}

size_t GetNumberWidth(ifr::ValueType type) {
  return type <= ifr::ValueType::Uint64 ? size_t{1} << std::to_underlying(type) : 1;
}

OptionList GetOptionList(const ControlRecord& control) {
  if (control.opcode.code() == Op::Checkbox) {
    return {EngineHiiHandle(), {{StringId::Disabled, 0}, {StringId::Enabled, 1}}};
  }
  OptionList list{control.hii_handle, {}};
  ForEachShownOption(control, [&list](Opcode opcode) {
    const auto option = opcode.As<ifr::OneOfOption>();
    list.options.push_back(
        {option.text, opcode.NumberAt(sizeof option, GetNumberWidth(option.type))});
    return true;
  });
  return list;
}

OrderedListElement GetOrderedListValues(const ControlRecord& control) {
  OrderedListElement element;
  ForEachShownOption(control, [&element](Opcode opcode) {
    const ifr::ValueType type = opcode.As<ifr::OneOfOption>().type;
    if (type <= ifr::ValueType::Uint64) element = {type, GetNumberWidth(type)};
    return false;
  });
  return element;
}

uint16_t GetSuppressingQuestionId(Opcode scope, Opcode opcode) {
  if (scope.code() != Op::SuppressIf) return kNoSuppressingValue;
  Opcode comparison;
  for (const Opcode inner : scope.Scope()) {
    if (inner == opcode) {
      return comparison ? comparison.As<ifr::EqIdVal>().value : kNoSuppressingValue;
    }
    if (inner.code() == Op::SuppressIf) comparison = {};
    if (inner.code() == Op::EqIdVal && !comparison) comparison = inner;
  }
  return kNoSuppressingValue;
}

}  // namespace engine
