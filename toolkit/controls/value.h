// The values that controls show and edit, and their conversion to and from text.
#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include "platform/base.h"
#include "platform/efi/system.h"

namespace toolkit {

enum class ValueKind : uint32_t {
  None = 0,
  Unsigned8 = 101,
  Unsigned16,
  Unsigned32,
  Unsigned64,
  Text,
  Option,  // The value is the index of an option.
  Boolean,
  Date,
  Time,
  Signed8,
  Signed16,
  Signed32,
  Signed64,
  Password,
  StaticText,
  ShortTime,     // Hours and minutes.
  IdList = 202,  // The order of a reorderable list.
};

constexpr bool IsSignedKind(ValueKind kind) {
  return kind >= ValueKind::Signed8 && kind <= ValueKind::Signed64;
}

constexpr bool IsNumberKind(ValueKind kind) {
  return IsSignedKind(kind) || (kind >= ValueKind::Unsigned8 && kind <= ValueKind::Unsigned64);
}

// The display flags of an IFR numeric question.
enum class NumberDisplay : uint8_t { SignedDecimal = 0, UnsignedDecimal = 0x10, Hex = 0x20 };

using IdList = std::vector<uint16_t>;

// What a control is bound to: nothing, a number (also a flag or an option's index), a text, a date
// or time, or a list of ids. The control's value kind says how to read it.
class Value {
 public:
  Value() = default;
  Value(std::integral auto number) : value_(static_cast<uint64_t>(number)) {}
  Value(String text) : value_(std::move(text)) {}
  Value(StringView text) : value_(String{text}) {}
  Value(const char16_t* text) : value_(String{text}) {}
  Value(const efi::Time& time) : value_(time) {}
  Value(IdList ids) : value_(std::move(ids)) {}

  bool has_value() const { return !std::holds_alternative<std::monostate>(value_); }

  // Each is null when the value is of another type.
  const uint64_t* number() const { return std::get_if<uint64_t>(&value_); }
  const String* text() const { return std::get_if<String>(&value_); }
  const efi::Time* time() const { return std::get_if<efi::Time>(&value_); }
  const IdList* ids() const { return std::get_if<IdList>(&value_); }

  uint64_t number_or(uint64_t fallback) const { return number() ? *number() : fallback; }

  // Overwrites a text before dropping the value.
  void Wipe();

  bool operator==(const Value& other) const;

 private:
  std::variant<std::monostate, uint64_t, String, efi::Time, IdList> value_;
};

// Cuts `raw` to the width of a number kind and extends it by the kind's sign; 0 for other kinds.
uint64_t ReadValueOfKind(uint64_t raw, ValueKind kind);

// Nothing when the value is not of that kind, or the kind has no text.
std::optional<String> ValueToText(const Value& value, ValueKind kind,
                                  NumberDisplay display = NumberDisplay::SignedDecimal);
String NumberToText(uint64_t raw, ValueKind kind, NumberDisplay display);
String TimeToText(const efi::Time& time, bool without_seconds);
String IntToDecimalText(int64_t number);

// Reads an edited text. A number is 64 bits wide whatever the kind: the caller narrows it. There
// is no value for a number beyond 64 bits, nor for kinds that are not edited as text.
Value TextToValue(StringView text, ValueKind kind, NumberDisplay display);
std::optional<uint64_t> HexTextToValue(StringView text);

// The characters that a number needs, its sign included. Zero needs none.
size_t CountValueDigits(uint64_t raw, NumberDisplay display, ValueKind kind);

}  // namespace toolkit
