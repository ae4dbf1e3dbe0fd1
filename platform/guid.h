#pragma once

#include <array>
#include <bit>
#include <cstdint>

// A GUID as UEFI lays it out. Byte-aligned, so that it can be used in place in packed records.
struct [[gnu::packed]] Guid {
  constexpr Guid() = default;

  // From the registry form without braces; a malformed literal does not compile.
  consteval explicit Guid(const char (&text)[37])
      : data1(Hex(text, 8)),
        data2(static_cast<uint16_t>(Hex(text + 9, 4))),
        data3(static_cast<uint16_t>(Hex(text + 14, 4))) {
    for (int i = 0; i < 8; ++i)
      data4[i] = static_cast<uint8_t>(Hex(text + (i < 2 ? 19 : 20) + 2 * i, 2));
  }

  friend constexpr bool operator==(const Guid& a, const Guid& b) {
    return std::bit_cast<unsigned __int128>(a) == std::bit_cast<unsigned __int128>(b);
  }

  uint32_t data1 = 0;
  uint16_t data2 = 0;
  uint16_t data3 = 0;
  uint8_t data4[8] = {};

 private:
  static void NotAHexDigit();

  static consteval uint32_t Hex(const char* text, int digits) {
    uint32_t value = 0;
    for (int i = 0; i < digits; ++i) {
      const int letter = text[i] | ('a' - 'A');
      const bool is_digit = text[i] >= '0' && text[i] <= '9';
      if (!is_digit && (letter < 'a' || letter > 'f')) NotAHexDigit();
      value = value * 16 + (is_digit ? text[i] - '0' : letter - 'a' + 10);
    }
    return value;
  }
};
static_assert(sizeof(Guid) == 16 && alignof(Guid) == 1);
