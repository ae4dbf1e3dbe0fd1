#include "engine/support/ansi_colours.h"

#include "platform/text.h"

namespace engine {
namespace {

constexpr StringView kIntroducer = u"\x1B[";
constexpr size_t kLongestParameters = 8;

std::optional<uint8_t> Number(StringView digits) {
  return ParseUnsigned(digits).transform([](uint64_t n) { return static_cast<uint8_t>(n); });
}

}  // namespace

std::optional<AnsiColours> ApplyAnsiColours(StringView text) {
  if (!text.starts_with(kIntroducer)) return std::nullopt;
  const StringView rest = text.substr(kIntroducer.size(), kLongestParameters + 1);
  const size_t length = rest.find(u'm');
  if (length == StringView::npos) return std::nullopt;

  const auto numbers = Split(rest.substr(0, length), u';');
  AnsiColours colours{.end = kIntroducer.size() + length, .last = Number(numbers.back())};
  if (numbers.size() > 1) colours.first = Number(numbers[0]);
  if (numbers.size() > 2) colours.second = Number(numbers[1]);
  return colours;
}

}  // namespace engine
