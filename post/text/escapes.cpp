#include "post/text/escapes.h"

#include <algorithm>
#include <array>

#include "engine/support/ansi_colours.h"
#include "platform/text.h"
#include "post/text/attributes.h"

namespace post {
namespace {

constexpr StringView kIntroducer = u"\x1B[";
constexpr StringView kWrittenIntroducer = u"\\x1b[";
constexpr uint8_t kBrightBit = 0x08;
constexpr uint8_t kColourBits = 0x07;
constexpr int kBackgroundShift = 4;

// By UEFI colour index.
using AnsiCodes = std::array<uint8_t, 8>;
constexpr AnsiCodes kAnsiForegroundCodes{30, 34, 32, 36, 31, 35, 33, 37};
constexpr AnsiCodes kAnsiBackgroundCodes{40, 44, 42, 46, 41, 45, 43, 47};

uint8_t ColourIndex(const AnsiCodes& codes, uint64_t code) {
  const auto found = std::find(codes.begin(), codes.end(), code);
  return found == codes.end() ? 0 : static_cast<uint8_t>(found - codes.begin());
}

}  // namespace

size_t ColourSequenceLength(StringView text) {
  const auto sequence = engine::ApplyAnsiColours(text);
  return sequence ? sequence->end + 1 : 0;
}

uint8_t ApplyColourSequence(StringView sequence, uint8_t attribute) {
  sequence.remove_prefix(kIntroducer.size());
  sequence.remove_suffix(1);
  const std::vector<StringView> positions = Split(sequence, u';');
  const auto number = [&](size_t position) {
    return position < positions.size() ? ParseUnsigned(positions[position]) : std::nullopt;
  };
  const auto replace = [&](uint8_t mask, uint8_t bits) { attribute = (attribute & ~mask) | bits; };

  if (const auto bright = number(0)) replace(kBrightBit, *bright & 1 ? kBrightBit : 0);
  if (const auto code = number(1)) replace(kColourBits, ColourIndex(kAnsiForegroundCodes, *code));
  if (const auto code = number(2)) {
    replace(kBackgroundBits, ColourIndex(kAnsiBackgroundCodes, *code) << kBackgroundShift);
  }
  return attribute;
}

StringView ExtractColourSequence(StringView text) {
  StringView last;
  for (; !text.empty(); text.remove_prefix(1)) {
    if (const size_t length = ColourSequenceLength(text)) last = text.substr(0, length);
  }
  return last;
}

String StripColorEscapes(StringView text) {
  String plain;
  while (!text.empty()) {
    if (text.starts_with(kIntroducer) || text.starts_with(kWrittenIntroducer)) {
      const size_t end = text.find(u'm');
      if (end == StringView::npos) break;
      text.remove_prefix(end + 1);
    } else {
      plain += text.front();
      text.remove_prefix(1);
    }
  }
  return plain;
}

}  // namespace post
