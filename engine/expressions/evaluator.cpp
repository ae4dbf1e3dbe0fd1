#include "engine/expressions/evaluator.h"

#include <algorithm>

#include "engine/expressions/operators.h"
#include "engine/forms/model.h"
#include "engine/ifr/accessors.h"
#include "engine/questions/control_value.h"
#include "engine/questions/question_lookup.h"
#include "engine/strings/hii_strings.h"
#include "engine/variables/variable_cache.h"
#include "platform/byte_reader.h"
#include "platform/contains.h"

namespace engine {
namespace {

using ifr::Op;

// Rules refer to rules and maps hold maps; a damaged form could make either endless.
constexpr size_t kDeepestNesting = 16;
constexpr size_t kMostSteps = 10'000;

bool IsExpressionOpcode(Op code) {
  constexpr Op kNeedingContext[] = {
      Op::EqIdVal,      Op::EqIdId,       Op::EqIdValList, Op::QuestionRef1,
      Op::QuestionRef2, Op::QuestionRef3, Op::This,        Op::RuleRef,
      Op::StringRef1,   Op::StringRef2,   Op::Dup,         Op::Get,
      Op::Set,          Op::Map,          Op::Security,    Op::Match2,
  };
  return CountOperands(code) || Contains(kNeedingContext, code);
}

// To an expression a question is a number: at most its first eight bytes.
ValuePlace NumberPlace(const ControlRecord& question) {
  return {question.variable, GetQuestionVarOffset(question),
          std::min(GetQuestionStorageWidth(question.opcode), sizeof(uint64_t))};
}

uint64_t ReadNumber(const ValuePlace& place) { return LoadUnsigned(ReadCachedValue(place)); }

Status WriteNumber(const ValuePlace& place, const IfrValue& value) {
  if (!value.IsNumeric()) return Status::InvalidParameter;
  return WriteVariableValue(place.variable, place.offset, AsBytes(value.number).first(place.size));
}

// A question that does not exist counts as 0.
Result<IfrValue> GetQuestionValueById(ifr::QuestionId id, const PageRecord* page) {
  if (!page || !page->hii_handle) return Status::NotFound;
  const ControlRecord* question = FindQuestion(*page, id);
  return IfrValue::Number(question ? ReadNumber(NumberPlace(*question)) : 0);
}

// The one top page of the device; null when there are none or several.
const PageRecord* FindOnlyTopPage(StringView device_path) {
  const PageRecord* found = nullptr;
  for (const PageRecord& page : Forms().pages) {
    if (page.parent != kRootPage && !page.Has(PageFlags::DriverTopPage)) continue;
    if (!HasDevicePathText(page, device_path)) continue;
    if (found) return nullptr;
    found = &page;
  }
  return found;
}

size_t WidthOf(ifr::ValueType type) {
  if (type == ifr::ValueType::Date) return sizeof(ifr::DateValue);
  if (type == ifr::ValueType::Time) return sizeof(ifr::TimeValue);
  return GetNumberWidth(type);
}

// One evaluation: a stack machine over opcodes in reverse Polish order.
class Evaluator {
 public:
  enum class Mode { Condition, Question };

  Evaluator(const ControlRecord& control, Mode mode)
      : control_(control), page_(GetPageRecord(control.page)), mode_(mode) {}

  // Evaluates up to the first opcode that is no part of an expression, or up to `end`. The
  // operands of an enclosing expression are out of its reach.
  Result<IfrValue> Evaluate(Opcode first, Opcode end = {}) {
    if (nesting_ == kDeepestNesting) return Status::OutOfResources;
    const ScopedValue deeper{nesting_, nesting_ + 1};
    const ScopedValue own_stack{stack_, {}};

    for (Opcode at = first; at != end && IsExpressionOpcode(at.code());) {
      if (++steps_ > kMostSteps) return Status::OutOfResources;
      if (mode_ == Mode::Condition) {
        stack_.push_back(TRY(Execute(at)));
      } else if (auto value = TRY(ExecuteForQuestion(at))) {
        stack_.push_back(*std::move(value));
      }
      at = at.code() == Op::Map ? at.NextSibling() : at.Next();
    }
    if (mode_ == Mode::Condition && stack_.size() > 1) return Status::InvalidParameter;
    return Pop();
  }

 private:
  Result<IfrValue> Execute(Opcode opcode) {
    switch (opcode.code()) {
      case Op::EqIdVal: return QuestionEquals(opcode.As<ifr::EqIdVal>());
      case Op::EqIdId: return QuestionsEqual(opcode.As<ifr::EqIdId>());
      case Op::EqIdValList: return QuestionInList(opcode);
      case Op::QuestionRef1: return Question(opcode.As<ifr::QuestionRef1>().question_id);
      case Op::QuestionRef2: return Question(TRY(PopId()));
      case Op::QuestionRef3: return ForeignQuestion(opcode.As<ifr::QuestionRef3>());
      case Op::This: return OwnQuestion();
      case Op::RuleRef: return Rule(opcode.As<ifr::Rule>().rule_id);
      case Op::StringRef1: return Text(opcode.As<ifr::StringRef1>().string);
      case Op::StringRef2: return Text(StringId{TRY(PopId())}).value_or(IfrValue::Text({}));
      case Op::Dup: return Duplicate();
      default: return Operate(opcode);
    }
  }

  // READ and WRITE know fewer opcodes, and some of them differently; all others they step over
  // (nothing). What they cannot compare they leave out, and arithmetic they cannot do gives 0.
  Result<std::optional<IfrValue>> ExecuteForQuestion(Opcode opcode) {
    switch (opcode.code()) {
      case Op::Get: return Get(opcode.As<ifr::StoreAccess>());
      case Op::Set: return TRY(Set(opcode.As<ifr::StoreAccess>()));
      case Op::Map: return TRY(Map(opcode));
      case Op::This: return TRY(OwnQuestion());
      case Op::Undefined: return Status::Aborted;
      case Op::Uint8:
      case Op::Uint16:
      case Op::Uint32:
      case Op::Uint64: return TRY(Operate(opcode));
      case Op::Equal:
      case Op::NotEqual:
      case Op::GreaterThan:
      case Op::GreaterEqual:
      case Op::LessThan:
      case Op::LessEqual: return CompareForQuestion(opcode);
      case Op::BitwiseAnd:
      case Op::BitwiseOr:
      case Op::ShiftLeft:
      case Op::ShiftRight:
      case Op::Add:
      case Op::Subtract:
      case Op::Multiply:
      case Op::Divide:
      case Op::Modulo: return TRY(CalculateForQuestion(opcode));
      case Op::Conditional: return TRY(ChooseForQuestion());
      default: return std::nullopt;
    }
  }

  Result<std::span<IfrValue>> TopOperands(size_t count) {
    if (count > stack_.size()) return Status::AccessDenied;
    return std::span{stack_}.last(count);
  }

  Result<IfrValue> Operate(Opcode opcode) {
    const auto count = CountOperands(opcode.code());
    if (!count) return Status::Unsupported;
    const std::span operands = TRY(TopOperands(*count));
    auto result = ApplyIfrOperator(opcode, operands);
    stack_.resize(stack_.size() - *count);
    return result;
  }

  Result<std::optional<IfrValue>> CompareForQuestion(Opcode opcode) {
    const IfrValue& right = TRY(TopOperands(2))[1];
    const bool comparable = right.IsInteger() || right.IsBoolean() || right.IsText();
    auto result = Operate(opcode);
    if (!comparable || !result) return std::nullopt;
    return std::optional{*std::move(result)};
  }

  Result<IfrValue> CalculateForQuestion(Opcode opcode) {
    TRY(TopOperands(2));
    return Operate(opcode).value_or(IfrValue::Number(0, ifr::ValueType::Uint8));
  }

  // The condition lies deepest; when it holds, the middle value is taken, else the top one.
  Result<IfrValue> ChooseForQuestion() {
    const std::span operands = TRY(TopOperands(3));
    IfrValue chosen = std::move(operands[operands[0].IsTrue() ? 1 : 2]);
    stack_.resize(stack_.size() - operands.size());
    return chosen;
  }

  Result<IfrValue> Pop() {
    if (stack_.empty()) return Status::AccessDenied;
    IfrValue value = std::move(stack_.back());
    stack_.pop_back();
    return value;
  }

  Result<uint16_t> PopId() {
    const IfrValue value = TRY(Pop());
    if (!value.IsInteger() || value.number > UINT16_MAX) return Status::NotFound;
    return static_cast<uint16_t>(value.number);
  }

  Result<IfrValue> Duplicate() const {
    if (stack_.empty()) return Status::AccessDenied;
    return stack_.back();
  }

  Result<IfrValue> Text(StringId id) const {
    return IfrValue::Text(TRY(ReadHiiString(control_.hii_handle, id)));
  }

  Result<IfrValue> Question(ifr::QuestionId id) const { return GetQuestionValueById(id, page_); }

  Result<IfrValue> QuestionEquals(ifr::EqIdVal test) const {
    return IfrValue::Boolean(TRY(Question(test.question_id)).number == test.value);
  }

  Result<IfrValue> QuestionsEqual(ifr::EqIdId test) const {
    const uint64_t first = TRY(Question(test.first)).number;
    return IfrValue::Boolean(first == TRY(Question(test.second)).number);
  }

  Result<IfrValue> QuestionInList(Opcode opcode) const {
    const auto test = opcode.As<ifr::EqIdValList>();
    const auto value = static_cast<uint16_t>(TRY(Question(test.question_id)).number);
    const Bytes list = TRY(Slice(opcode.bytes(), sizeof test, test.count * sizeof value));
    return IfrValue::Boolean(Contains(ReadArray<uint16_t>(list), value));
  }

  Result<IfrValue> ForeignQuestion(ifr::QuestionRef3 ref) {
    const uint16_t id = TRY(PopId());
    if (ref.form_set != Guid{})
      return GetQuestionValueById(id, FindPageByFormSetGuid(ref.form_set));
    if (ref.device_path == StringId{}) return Question(id);
    return GetQuestionValueById(id, FindOnlyTopPage(TRY(Text(ref.device_path)).text));
  }

  // A check has a control of its own, which stands behind its question on the page.
  const ControlRecord* CheckedQuestion() const {
    const ControlRecord* question = nullptr;
    for (const ControlRecord& control : page_->controls) {
      if (!control.opcode && control.condition == control_.condition) return question;
      if (IsQuestion(control.opcode.code())) question = &control;
    }
    return nullptr;
  }

  Result<IfrValue> OwnQuestion() const {
    if (control_.opcode || !page_) return Question(control_.question_id);
    const ControlRecord* question = CheckedQuestion();
    if (!question) return Status::NotFound;
    if (question->type != ControlType::String)
      return IfrValue::Number(ReadNumber(NumberPlace(*question)));
    String text = Ucs2Field(ReadCachedValue(GetValuePlace(*question)));
    if (text.empty()) return Status::NotStarted;
    return IfrValue::Text(std::move(text));
  }

  Result<IfrValue> Rule(uint8_t id) {
    if (!page_) return Status::NotFound;
    for (const ControlRecord& control : page_->controls)
      if (control.type == ControlType::Rule && control.question_id == id)
        return Evaluate(control.condition);
    return Status::NotFound;
  }

  // Within a store that the form set declares, as far as the store reaches.
  Result<ValuePlace> PlaceOf(ifr::StoreAccess access) const {
    const auto index = FindVariableIndex(control_.hii_handle, access.var_store);
    if (!index) return Status::NotFound;
    const ValuePlace place{*index, access.var_store_info, WidthOf(access.type)};
    const VariableRecord* record = GetVariableRecord(*index);
    const bool sized = record->size != 0 && !record->Is(VariableKind::NameValue);
    if (sized && place.offset + place.size > record->size) return Status::NotFound;
    return place;
  }

  // A store that the form set does not declare gives nothing.
  std::optional<IfrValue> Get(ifr::StoreAccess access) const {
    const auto place = PlaceOf(access);
    if (!place) return std::nullopt;
    const uint64_t number = ReadNumber(*place);
    if (access.type == ifr::ValueType::Boolean) return IfrValue::Boolean(number != 0);
    return IfrValue::Number(number);
  }

  // The value stays on the stack; it is written when it is a number and the store is declared.
  Result<IfrValue> Set(ifr::StoreAccess access) {
    IfrValue value = TRY(Pop());
    const auto place = PlaceOf(access);
    if (place && value.IsNumeric()) TRY(WriteNumber(*place, value));
    return value;
  }

  // The scope holds pairs of expressions: what the key is compared with, and the result.
  Result<IfrValue> Map(Opcode map) {
    const IfrValue key = TRY(Pop());
    for (Opcode match = *map.Scope().begin(); IsExpressionOpcode(match.code());) {
      const Opcode result = match.NextSibling();
      const auto order = CompareIfrValues(key, TRY(Evaluate(match, result)));
      match = result.NextSibling();
      if (order && *order == 0) return Evaluate(result, match);
    }
    return IfrValue{};
  }

  const ControlRecord& control_;
  const PageRecord* page_;
  Mode mode_;
  std::vector<IfrValue> stack_;
  size_t nesting_ = 0;
  size_t steps_ = 0;
};

}  // namespace

Result<IfrValue> EvaluateIfrExpression(Opcode owner, const ControlRecord& control) {
  if (!IsCondition(owner.code()) && owner.code() != Op::Value) return IfrValue{};
  return Evaluator{control, Evaluator::Mode::Condition}.Evaluate(owner.Next());
}

IfrValue EvaluateQuestionExpression(Opcode first, const ControlRecord& control) {
  return Evaluator{control, Evaluator::Mode::Question}.Evaluate(first).value_or({});
}

void RunQuestionExpressions(const ControlRecord& control) {
  // READ and WRITE follow their expression, or else hold it in their scope.
  Opcode expression;
  for (Opcode at = *control.opcode.Scope().begin(); at && at.code() != Op::End;
       at = at.NextSibling()) {
    if (IsExpressionOpcode(at.code())) {
      if (!expression) expression = at;
      continue;
    }
    const Opcode first = at.opens_scope() || !expression ? at.Next() : expression;
    expression = {};
    if (at.code() == Op::Read) {
      const IfrValue value = EvaluateQuestionExpression(first, control);
      // Only a number is stored; anything else leaves the question its own value.
      if (value.IsDefined()) (void)WriteNumber(NumberPlace(control), value);
    } else if (at.code() == Op::Write) {
      EvaluateQuestionExpression(first, control);
    } else if (at.code() == Op::Default) {
      EvaluateQuestionExpression(at.FindInScope(Op::Value).Next(), control);
    }
  }
}

Result<ByteVector> EvaluateControlDefault(const ControlRecord& control) {
  const Opcode owner = control.opcode.FindInScope(Op::Default).FindInScope(Op::Value);
  const IfrValue value = TRY(EvaluateIfrExpression(owner, control));
  if (!value.IsDefined()) return Status::NotFound;
  ByteVector bytes = ToVector(value.IsText() ? ElementBytes(value.text) : AsBytes(value.number));
  bytes.resize(GetControlValueWidth(control));
  return bytes;
}

}  // namespace engine
