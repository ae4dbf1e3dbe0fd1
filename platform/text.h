// Small operations on text. Case is that of ASCII letters only.
#pragma once

#include "platform/base.h"

constexpr bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
constexpr bool IsUpper(char16_t c) { return c >= u'A' && c <= u'Z'; }
constexpr bool IsLower(char16_t c) { return c >= u'a' && c <= u'z'; }
constexpr bool IsPrintableAscii(char16_t c) { return c >= u' ' && c <= u'~'; }
constexpr char16_t ToUpper(char16_t c) { return IsLower(c) ? c - (u'a' - u'A') : c; }
constexpr char16_t ToLower(char16_t c) { return IsUpper(c) ? c + (u'a' - u'A') : c; }

constexpr std::optional<uint8_t> HexDigitValue(char16_t c) {
  if (IsDigit(c)) return c - u'0';
  if (ToLower(c) >= u'a' && ToLower(c) <= u'f') return ToLower(c) - u'a' + 10;
  return std::nullopt;
}

String ToUpper(StringView text);
bool EqualsIgnoreCase(StringView a, StringView b);

// Between Latin-1 and UCS-2. A character that does not fit a byte becomes '?'.
String Widen(std::string_view text);
std::string Narrow(StringView text);

// Without leading and trailing blanks, tabs and line ends.
StringView Trim(StringView text);

// The pieces between separators, empty ones too. They point into `text`.
std::vector<StringView> Split(StringView text, char16_t separator);

// A text of nothing but digits, in base 10 or 16; none when it is empty or overflows.
std::optional<uint64_t> ParseUnsigned(StringView text, unsigned base = 10);

// Copies as much as fits a fixed field, and always terminates it.
void CopyTerminated(std::span<char16_t> field, StringView text);
