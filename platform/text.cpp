#include "platform/text.h"

#include <algorithm>

String ToUpper(StringView text) {
  String upper{text};
  for (char16_t& c : upper) c = ToUpper(c);
  return upper;
}

bool EqualsIgnoreCase(StringView a, StringView b) {
  return std::ranges::equal(a, b, [](char16_t x, char16_t y) { return ToUpper(x) == ToUpper(y); });
}

String Widen(std::string_view text) {
  const Bytes bytes = ElementBytes(text);
  return {bytes.begin(), bytes.end()};
}

std::string Narrow(StringView text) {
  std::string narrow(text.size(), '\0');
  std::ranges::transform(text, narrow.begin(),
                         [](char16_t c) { return c <= UINT8_MAX ? static_cast<char>(c) : '?'; });
  return narrow;
}

StringView Trim(StringView text) {
  constexpr StringView kBlanks = u" \t\r\n";
  const size_t first = text.find_first_not_of(kBlanks);
  if (first == StringView::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) + 1 - first);
}

std::vector<StringView> Split(StringView text, char16_t separator) {
  std::vector<StringView> pieces;
  for (;;) {
    const size_t end = text.find(separator);
    pieces.push_back(text.substr(0, end));
    if (end == StringView::npos) return pieces;
    text.remove_prefix(end + 1);
  }
}

std::optional<uint64_t> ParseUnsigned(StringView text, unsigned base) {
  if (text.empty()) return std::nullopt;
  uint64_t value = 0;
  for (const char16_t c : text) {
    const auto digit = HexDigitValue(c);
    if (!digit || *digit >= base || value > (UINT64_MAX - *digit) / base) return std::nullopt;
    value = value * base + *digit;
  }
  return value;
}

void CopyTerminated(std::span<char16_t> field, StringView text) {
  if (!field.empty()) field[text.copy(field.data(), field.size() - 1)] = u'\0';
}
