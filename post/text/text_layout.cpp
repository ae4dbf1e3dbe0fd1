#include "post/text/text_layout.h"

#include <algorithm>
#include <limits>

#include "engine/strings/text_metrics.h"
#include "post/text/escapes.h"

namespace post {
namespace {

constexpr StringView kEllipsis = u"...";

struct Extent {
  size_t characters = 0;
  int columns = 0;
};

Extent Measure(StringView text, int limit) {
  Extent extent;
  while (extent.characters < text.size()) {
    if (const size_t length = ColourSequenceLength(text.substr(extent.characters))) {
      extent.characters += length;
      continue;
    }
    const char16_t character = text[extent.characters];
    const int columns = IsWidthMark(character) ? 0 : CharacterColumns(character);
    if (extent.columns + columns > limit) break;
    extent.columns += columns;
    ++extent.characters;
  }
  return extent;
}

// Takes the first wrapped line off `rest`. It holds a character even when none fits.
StringView TakeWrappedLine(StringView& rest, int width) {
  size_t length = CharsThatFit(rest, width);
  if (length == rest.size()) return std::exchange(rest, {});
  if (TextColumns(rest.substr(0, length)) == 0) ++length;

  const size_t blank = rest.substr(0, length).rfind(u' ');
  const bool at_blank = blank != StringView::npos && blank > 0;
  const StringView line = rest.substr(0, at_blank ? blank : length);
  rest.remove_prefix(at_blank ? blank + 1 : length);
  return line;
}

}  // namespace

bool IsDoubleWidth(char16_t character) {
  constexpr char16_t kLastAscii = 0x7F;
  return character > kLastAscii && engine::GetStringColumns({&character, 1}) == 2;
}

int TextColumns(StringView text) { return Measure(text, std::numeric_limits<int>::max()).columns; }

int WidestLineColumns(StringView text) {
  int widest = 0;
  for (const StringView line : SplitLines(text)) widest = std::max(widest, TextColumns(line));
  return widest;
}

size_t CharsThatFit(StringView text, int columns) { return Measure(text, columns).characters; }

String Abbreviate(StringView text, int columns) {
  if (TextColumns(text) <= columns) return String{text};
  return String{CutToColumns(text, columns - static_cast<int>(kEllipsis.size()))}.append(kEllipsis);
}

std::vector<StringView> SplitLines(StringView text) {
  std::vector<StringView> lines;
  while (!text.empty()) {
    lines.push_back(text.substr(0, text.find_first_of(u"\r\n")));
    text.remove_prefix(lines.back().size());
    if (text.starts_with(u'\r')) text.remove_prefix(1);
    if (text.starts_with(u'\n')) text.remove_prefix(1);
  }
  return lines;
}

std::vector<String> WrapText(StringView text, int width) {
  std::vector<String> wrapped;
  StringView colour;
  for (StringView rest : SplitLines(text)) {
    do {
      const StringView line = TakeWrappedLine(rest, width);
      wrapped.emplace_back(ColourSequenceLength(line) ? StringView{} : colour).append(line);
      if (const StringView last = ExtractColourSequence(line); !last.empty()) colour = last;
    } while (!rest.empty());
  }
  return wrapped;
}

}  // namespace post
