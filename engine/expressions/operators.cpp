#include "engine/expressions/operators.h"

#include <algorithm>

#include "platform/efi/unicode_collation.h"
#include "platform/format.h"
#include "platform/protocol.h"
#include "platform/text.h"

namespace engine {
namespace {

using ifr::Op;
using ifr::ValueType;
using Operands = std::span<const IfrValue>;

constexpr uint16_t kUefiVersion = 0x0231;
constexpr uint64_t kNotFound = ~uint64_t{0};
constexpr uint64_t kShiftModulus = 64;
// Keeps a form from doubling a text until memory runs out.
constexpr size_t kLongestText = 0x8000;

// Both decimal formats are signed.
enum class NumberFormat : uint8_t { Decimal, AlsoDecimal, LowerHex, UpperHex };
enum class FindFormat : uint8_t { Exact, IgnoreCase };
constexpr uint8_t kSpanFirstOutside = 0x01;

uint8_t FormatOf(Opcode opcode) { return opcode.As<ifr::Formatted>().format; }

Result<StringView> TextOf(const IfrValue& value) {
  if (!value.IsText()) return Status::Unsupported;
  return StringView{value.text};
}

Result<uint64_t> NumberOf(const IfrValue& value) {
  if (!value.IsNumeric()) return Status::InvalidParameter;
  return value.number;
}

Result<bool> BooleanOf(const IfrValue& value) {
  if (!value.IsBoolean()) return Status::InvalidParameter;
  return value.number != 0;
}

Result<IfrValue> Constant(Opcode opcode, Operands) {
  const auto immediate = [&](ValueType type, size_t width) {
    return IfrValue::Number(opcode.NumberAt(sizeof(ifr::Header), width), type);
  };
  switch (opcode.code()) {
    case Op::Uint8: return immediate(ValueType::Uint8, sizeof(uint8_t));
    case Op::Uint16: return immediate(ValueType::Uint16, sizeof(uint16_t));
    case Op::Uint32: return immediate(ValueType::Uint32, sizeof(uint32_t));
    case Op::Uint64: return immediate(ValueType::Uint64, sizeof(uint64_t));
    case Op::True: return IfrValue::Boolean(true);
    case Op::False: return IfrValue::Boolean(false);
    case Op::Zero: return IfrValue::Number(0, ValueType::Uint8);
    case Op::One: return IfrValue::Number(1, ValueType::Uint8);
    case Op::Ones: return IfrValue::Number(UINT64_MAX);
    case Op::Version: return IfrValue::Number(kUefiVersion, ValueType::Uint16);
    default: return IfrValue{};
  }
}

Result<IfrValue> Logic(Opcode opcode, Operands operands) {
  const bool a = TRY(BooleanOf(operands.front()));
  const bool b = TRY(BooleanOf(operands.back()));
  if (opcode.code() == Op::Not) return IfrValue::Boolean(!a);
  return IfrValue::Boolean(opcode.code() == Op::And ? a && b : a || b);
}

Result<IfrValue> Comparison(Opcode opcode, Operands operands) {
  const std::strong_ordering order = TRY(CompareIfrValues(operands[0], operands[1]));
  switch (opcode.code()) {
    case Op::Equal: return IfrValue::Boolean(order == 0);
    case Op::NotEqual: return IfrValue::Boolean(order != 0);
    case Op::GreaterThan: return IfrValue::Boolean(order > 0);
    case Op::GreaterEqual: return IfrValue::Boolean(order >= 0);
    case Op::LessThan: return IfrValue::Boolean(order < 0);
    default: return IfrValue::Boolean(order <= 0);
  }
}

Result<IfrValue> Arithmetic(Opcode opcode, Operands operands) {
  const uint64_t a = TRY(NumberOf(operands.front()));
  const uint64_t b = TRY(NumberOf(operands.back()));
  // Factors, divisors and moduli are 32-bit: only the low half of the right operand counts.
  const uint64_t low_b = static_cast<uint32_t>(b);
  switch (opcode.code()) {
    case Op::BitwiseNot: return IfrValue::Number(~a);
    case Op::BitwiseAnd: return IfrValue::Number(a & b);
    case Op::BitwiseOr: return IfrValue::Number(a | b);
    case Op::ShiftLeft: return IfrValue::Number(a << b % kShiftModulus);
    case Op::ShiftRight: return IfrValue::Number(a >> b % kShiftModulus);
    case Op::Add: return IfrValue::Number(a + b);
    case Op::Subtract: return IfrValue::Number(a - b);
    case Op::Multiply: return IfrValue::Number(a * low_b);
    default:
      if (low_b == 0) return Status::InvalidParameter;
      return IfrValue::Number(opcode.code() == Op::Divide ? a / low_b : a % low_b);
  }
}

Result<IfrValue> Conditional(Opcode, Operands operands) {
  return operands[TRY(BooleanOf(operands[0])) ? 2 : 1];
}

// Text is read as hexadecimal behind its first "0x"; text without one, decimal included, is 0.
Result<IfrValue> ToUint(Opcode, Operands operands) {
  if (operands[0].IsNumeric()) return IfrValue::Number(operands[0].number);
  const String text = ToUpper(TRY(TextOf(operands[0])));
  constexpr StringView kHexPrefix = u"0X";
  const size_t prefix = text.find(kHexPrefix);
  if (prefix == String::npos) return IfrValue::Number(0);

  uint64_t number = 0;
  for (char16_t c : StringView{text}.substr(prefix + kHexPrefix.size())) {
    const auto digit = HexDigitValue(c);
    if (!digit) break;
    number = number << 4 | *digit;
  }
  return IfrValue::Number(number);
}

Result<IfrValue> ToString(Opcode opcode, Operands operands) {
  const IfrValue& value = operands[0];
  if (value.IsText()) return value;
  if (value.IsBoolean()) return IfrValue::Text(value.IsTrue() ? u"True" : u"False");
  if (!value.IsInteger()) return Status::Unsupported;
  switch (NumberFormat{FormatOf(opcode)}) {
    case NumberFormat::Decimal:
    case NumberFormat::AlsoDecimal:
      return IfrValue::Text(Format(u"%d", static_cast<int64_t>(value.number)));
    case NumberFormat::LowerHex: return IfrValue::Text(Format(u"%x", value.number));
    case NumberFormat::UpperHex: return IfrValue::Text(Format(u"%X", value.number));
  }
  return Status::Unsupported;
}

Result<IfrValue> ToBoolean(Opcode, Operands operands) {
  const IfrValue& value = operands[0];
  if (value.IsNumeric()) return IfrValue::Boolean(value.IsTrue());
  // Only these two texts, as they stand, have a truth value.
  if (value.text == u"true") return IfrValue::Boolean(true);
  if (value.text == u"false") return IfrValue::Boolean(false);
  return IfrValue{};
}

Result<efi::UnicodeCollationProtocol*> LocateUnicodeCollation() {
  using Collation = efi::UnicodeCollationProtocol;
  for (const Guid& guid : {Collation::kGuid, Collation::kFirstVersionGuid})
    if (void* found = LocateProtocol(guid)) return static_cast<Collation*>(found);
  return Status::NotFound;
}

Result<IfrValue> ChangeCase(Opcode opcode, Operands operands) {
  String text{TRY(TextOf(operands[0]))};
  efi::UnicodeCollationProtocol* collation = TRY(LocateUnicodeCollation());
  (opcode.code() == Op::ToLower ? collation->StrLwr : collation->StrUpr)(collation, text.data());
  return IfrValue::Text(std::move(text));
}

Result<IfrValue> Match(Opcode, Operands operands) {
  const String pattern{TRY(TextOf(operands[0]))};
  const String text{TRY(TextOf(operands[1]))};
  efi::UnicodeCollationProtocol* collation = TRY(LocateUnicodeCollation());
  return IfrValue::Boolean(collation->MetaiMatch(collation, text.c_str(), pattern.c_str()));
}

Result<IfrValue> Length(Opcode, Operands operands) {
  if (!operands[0].IsText()) return Status::InvalidParameter;
  return IfrValue::Number(operands[0].text.size());
}

Result<IfrValue> Catenate(Opcode, Operands operands) {
  String text{TRY(TextOf(operands[0]))};
  text += TRY(TextOf(operands[1]));
  if (text.size() > kLongestText) return Status::OutOfResources;
  return IfrValue::Text(std::move(text));
}

Result<IfrValue> Mid(Opcode, Operands operands) {
  const StringView text = TRY(TextOf(operands[0]));
  const size_t position = std::min<uint64_t>(TRY(NumberOf(operands[1])), text.size());
  return IfrValue::Text(String{text.substr(position, TRY(NumberOf(operands[2])))});
}

Result<IfrValue> Find(Opcode opcode, Operands operands) {
  String text{TRY(TextOf(operands[0]))};
  String wanted{TRY(TextOf(operands[1]))};
  const FindFormat format{FormatOf(opcode)};
  if (format > FindFormat::IgnoreCase) return Status::Unsupported;
  if (format == FindFormat::IgnoreCase) {
    text = ToUpper(text);
    wanted = ToUpper(wanted);
  }
  const size_t index = text.find(wanted, TRY(NumberOf(operands[2])));
  return IfrValue::Number(index == String::npos ? kNotFound : index);
}

Result<IfrValue> Token(Opcode, Operands operands) {
  StringView text = TRY(TextOf(operands[0]));
  const StringView delimiter = TRY(TextOf(operands[1]));
  const auto next = [&] { return delimiter.empty() ? StringView::npos : text.find(delimiter); };
  for (uint64_t index = TRY(NumberOf(operands[2])); index > 0; --index) {
    const size_t end = next();
    if (end == StringView::npos) return IfrValue::Text({});
    text.remove_prefix(end + delimiter.size());
  }
  return IfrValue::Text(String{text.substr(0, next())});
}

bool InRanges(char16_t character, StringView pairs) {
  for (size_t i = 0; i + 1 < pairs.size(); i += 2)
    if (character >= pairs[i] && character <= pairs[i + 1]) return true;
  return false;
}

Result<IfrValue> Span(Opcode opcode, Operands operands) {
  const StringView text = TRY(TextOf(operands[0]));
  const StringView ranges = TRY(TextOf(operands[1]));
  uint64_t index = TRY(NumberOf(operands[2]));
  if (index >= text.size()) return Status::Unsupported;
  const bool want_inside = !(FormatOf(opcode) & kSpanFirstOutside);
  while (index < text.size() && InRanges(text[index], ranges) != want_inside) ++index;
  return IfrValue::Number(index);
}

struct Operator {
  size_t operand_count;
  Result<IfrValue> (*apply)(Opcode, Operands);
};

std::optional<Operator> FindOperator(Op code) {
  // clang-format off
  switch (code) {
    case Op::Uint8: case Op::Uint16: case Op::Uint32: case Op::Uint64: case Op::True:
    case Op::False: case Op::Zero: case Op::One: case Op::Ones: case Op::Version:
    case Op::Undefined:
      return Operator{0, Constant};
    case Op::Equal: case Op::NotEqual: case Op::GreaterThan: case Op::GreaterEqual:
    case Op::LessThan: case Op::LessEqual:
      return Operator{2, Comparison};
    case Op::BitwiseAnd: case Op::BitwiseOr: case Op::ShiftLeft: case Op::ShiftRight: case Op::Add:
    case Op::Subtract: case Op::Multiply: case Op::Divide: case Op::Modulo:
      return Operator{2, Arithmetic};
    case Op::BitwiseNot: return Operator{1, Arithmetic};
    case Op::And: case Op::Or: return Operator{2, Logic};
    case Op::Not: return Operator{1, Logic};
    case Op::Conditional: return Operator{3, Conditional};
    case Op::ToUint: return Operator{1, ToUint};
    case Op::ToString: return Operator{1, ToString};
    case Op::ToBoolean: return Operator{1, ToBoolean};
    case Op::ToLower: case Op::ToUpper: return Operator{1, ChangeCase};
    case Op::Match: return Operator{2, Match};
    case Op::Length: return Operator{1, Length};
    case Op::Catenate: return Operator{2, Catenate};
    case Op::Mid: return Operator{3, Mid};
    case Op::Find: return Operator{3, Find};
    case Op::Token: return Operator{3, Token};
    case Op::Span: return Operator{3, Span};
    default: return std::nullopt;
  }
  // clang-format on
}

}  // namespace

Result<std::strong_ordering> CompareIfrValues(const IfrValue& left, const IfrValue& right) {
  // Numbers go by the sign of their difference, so that a difference below 0 is less than 0.
  if (left.IsNumeric() && right.IsNumeric())
    return static_cast<int64_t>(left.number - right.number) <=> 0;
  if (left.IsText() && right.IsText()) return left.text <=> right.text;
  return Status::InvalidParameter;
}

std::optional<size_t> CountOperands(Op code) {
  const auto found = FindOperator(code);
  return found ? std::optional{found->operand_count} : std::nullopt;
}

Result<IfrValue> ApplyIfrOperator(Opcode opcode, Operands operands) {
  const auto found = FindOperator(opcode.code());
  if (!found || found->operand_count != operands.size()) return Status::InvalidParameter;
  return found->apply(opcode, operands);
}

}  // namespace engine
