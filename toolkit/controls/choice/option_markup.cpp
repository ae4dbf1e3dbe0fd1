/*
 * Reads fields at fixed character positions in option texts, so the spacing of the header matters.
 * Both parsers check the header's size and its fixed characters before they read a field, and
 * return nullopt for plain options. The texts they return are views into the option and must not
 * outlive it.
 */
#include "toolkit/controls/choice/option_markup.h"

namespace toolkit {
namespace {

struct Field {
  size_t offset;
  size_t digits;
};

constexpr Field kLength{4, 2};
constexpr Field kTextColor{7, 8};
constexpr Field kBackground{16, 8};
constexpr size_t kColoredHeaderSize = 25;

constexpr size_t kOptionsWithMarker = 3;
constexpr size_t kMarkerMode = 2;
constexpr size_t kMarkerColor = 7;
constexpr size_t kMarkerHeaderSize = 13;
constexpr gfx::Color kMarkerRed = 0xFFFF0037;

uint32_t Read(StringView text, Field field) {
  constexpr StringView kDigits = u"0123456789ABCDEF";
  uint32_t number = 0;
  // The highest digit comes first: "1A" gives 1, then 1 * 16 + 10 = 26.
  for (const char16_t character : text.substr(field.offset, field.digits)) {
    const size_t digit = kDigits.find(character);
    number = number << 4 | (digit == StringView::npos ? 0 : static_cast<uint32_t>(digit));
  }
  return number;
}

}  // namespace

std::optional<ColoredOption> ParseColoredOption(StringView option) {
  if (option.size() < kColoredHeaderSize || !option.starts_with(u"[:C")) return std::nullopt;
  // The text starts at character 25. A length greater than what remains is cut at the end of the
  // option.
  return ColoredOption{option.substr(kColoredHeaderSize, Read(option, kLength)),
                       Read(option, kTextColor), Read(option, kBackground)};
}

std::optional<MarkerOption> FindMarkerOption(const OptionTable& table) {
  if (table.options.size() != kOptionsWithMarker) return std::nullopt;
  const StringView option = table.options.back();
  if (option.size() < kMarkerHeaderSize || !option.starts_with(u"[:") ||
      option[kMarkerHeaderSize - 1] != u']') {
    return std::nullopt;
  }
  return MarkerOption{option[kMarkerMode] != u'N',
                      option.substr(kMarkerHeaderSize, Read(option, kLength)),
                      option[kMarkerColor] == u'R' ? kMarkerRed : gfx::kWhite};
}

}  // namespace toolkit
