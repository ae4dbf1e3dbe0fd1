// Measuring and breaking text in screen columns. Colour sequences and the width marks take none.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/base.h"

namespace post {

// U+FFF0 and U+FFF1, which ask a console for narrow or wide glyphs.
constexpr bool IsWidthMark(char16_t character) {
  return character == u'\xFFF0' || character == u'\xFFF1';
}

bool IsDoubleWidth(char16_t character);
inline int CharacterColumns(char16_t character) { return IsDoubleWidth(character) ? 2 : 1; }

int TextColumns(StringView text);
int WidestLineColumns(StringView text);

// How many characters from the start take at most `columns`.
size_t CharsThatFit(StringView text, int columns);
inline StringView CutToColumns(StringView text, int columns) {
  return text.substr(0, CharsThatFit(text, columns));
}

// The text if it fits, else as much of it as fits together with "...".
String Abbreviate(StringView text, int columns);

// Lines end at LF, CR or CR LF. A break at the very end starts no further line.
std::vector<StringView> SplitLines(StringView text);

// Breaks the lines at blanks where it can. A colour carries over into all later lines.
std::vector<String> WrapText(StringView text, int width);

}  // namespace post
