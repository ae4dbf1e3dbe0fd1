#include "toolkit/controls/value.h"

#include <algorithm>
#include <limits>

#include "platform/format.h"
#include "platform/secret.h"
#include "platform/text.h"

namespace toolkit {
namespace {

constexpr unsigned kDecimal = 10;
constexpr unsigned kHexadecimal = 16;

// Nothing for any other character, or a number beyond 64 bits.
std::optional<uint64_t> ReadDigits(StringView digits, unsigned base) {
  return digits.empty() ? 0 : ParseUnsigned(digits, base);
}

std::optional<uint64_t> DecimalTextToValue(StringView text, bool is_signed) {
  text.remove_prefix(std::min(text.find_first_not_of(u" \t"), text.size()));
  const bool negative = text.starts_with(u'-');
  if (negative || text.starts_with(u'+')) text.remove_prefix(1);

  const auto magnitude =
      ReadDigits(text.substr(0, text.find_first_not_of(u"0123456789")), kDecimal);
  if (!magnitude) return std::nullopt;
  constexpr uint64_t kLargestSigned = std::numeric_limits<int64_t>::max();
  if (is_signed && *magnitude > kLargestSigned + negative) return std::nullopt;
  return negative ? 0 - *magnitude : *magnitude;
}

}  // namespace

void Value::Wipe() {
  if (auto* text = std::get_if<String>(&value_)) ::Wipe(*text);
  value_ = {};
}

bool Value::operator==(const Value& other) const {
  if (value_.index() != other.value_.index()) return false;
  if (number()) return *number() == *other.number();
  if (text()) return *text() == *other.text();
  if (ids()) return *ids() == *other.ids();
  if (!time()) return true;
  const Bytes bytes = AsBytes(*time());
  return std::equal(bytes.begin(), bytes.end(), AsBytes(*other.time()).begin());
}

uint64_t ReadValueOfKind(uint64_t raw, ValueKind kind) {
  switch (kind) {
    case ValueKind::Unsigned8: return static_cast<uint8_t>(raw);
    case ValueKind::Unsigned16: return static_cast<uint16_t>(raw);
    case ValueKind::Unsigned32: return static_cast<uint32_t>(raw);
    case ValueKind::Signed8: return static_cast<uint64_t>(static_cast<int8_t>(raw));
    case ValueKind::Signed16: return static_cast<uint64_t>(static_cast<int16_t>(raw));
    case ValueKind::Signed32: return static_cast<uint64_t>(static_cast<int32_t>(raw));
    case ValueKind::Unsigned64:
    case ValueKind::Signed64: return raw;
    default: return 0;
  }
}

std::optional<String> ValueToText(const Value& value, ValueKind kind, NumberDisplay display) {
  if (const uint64_t* number = value.number()) {
    if (IsNumberKind(kind)) return NumberToText(*number, kind, display);
    if (kind == ValueKind::Boolean) return *number != 0 ? u"1" : u"0";
  }
  if (const String* text = value.text()) {
    if (kind == ValueKind::Text || kind == ValueKind::Option || kind == ValueKind::Password ||
        kind == ValueKind::StaticText) {
      return *text;
    }
  }
  if (const efi::Time* time = value.time()) {
    if (kind == ValueKind::Date)
      return Format(u"%02d/%02d/%04d", time->month, time->day, time->year);
    if (kind == ValueKind::Time) return TimeToText(*time, false);
    if (kind == ValueKind::ShortTime) return TimeToText(*time, true);
  }
  return std::nullopt;
}

String NumberToText(uint64_t raw, ValueKind kind, NumberDisplay display) {
  const uint64_t number = ReadValueOfKind(raw, kind);
  switch (display) {
    case NumberDisplay::SignedDecimal: return IntToDecimalText(static_cast<int64_t>(number));
    case NumberDisplay::UnsignedDecimal: return Format(u"%u", number);
    case NumberDisplay::Hex: return Format(u"%X", number);
  }
  return {};
}

String TimeToText(const efi::Time& time, bool without_seconds) {
  if (without_seconds) return Format(u"%02d:%02d", time.hour, time.minute);
  return Format(u"%02d:%02d:%02d", time.hour, time.minute, time.second);
}

String IntToDecimalText(int64_t number) { return Format(u"%d", number); }

Value TextToValue(StringView text, ValueKind kind, NumberDisplay display) {
  if (kind == ValueKind::Text || kind == ValueKind::Option || kind == ValueKind::Password) {
    return text;
  }
  if (!IsNumberKind(kind)) return {};
  const bool is_signed = IsSignedKind(kind) && display == NumberDisplay::SignedDecimal;
  const auto number =
      display == NumberDisplay::Hex ? HexTextToValue(text) : DecimalTextToValue(text, is_signed);
  return number ? Value{*number} : Value{};
}

std::optional<uint64_t> HexTextToValue(StringView text) { return ReadDigits(text, kHexadecimal); }

size_t CountValueDigits(uint64_t raw, NumberDisplay display, ValueKind kind) {
  return ReadValueOfKind(raw, kind) == 0 ? 0 : NumberToText(raw, kind, display).size();
}

}  // namespace toolkit
