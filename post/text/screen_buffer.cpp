#include "post/text/screen_buffer.h"

#include <algorithm>

#include "post/text/attributes.h"

namespace post {

TextScreen& Screen() {
  // The text screen, made on first use and reached only through this function.
  static TextScreen screen;
  return screen;
}

void ScreenBuffer::Blank(uint8_t attribute) {
  attributes.fill(attribute);
  characters.fill(u' ');
}

void SetScreenSize(int columns, int rows) {
  TextScreen& screen = Screen();
  screen.columns = std::clamp(columns, 1, kLargeScreenColumns);
  screen.rows = std::clamp(rows, 1, kLargeScreenRows);
}

void AllocateScreenBuffers() {
  Screen().flushed = {};
  ClearScreenBuffer();
}

void ClearScreenBuffer() { Screen().current.Blank(kNormalAttribute); }

SavedScreen SaveScreenBuffer() { return std::make_unique<ScreenBuffer>(Screen().current); }

void RestoreScreenBuffer(SavedScreen saved) {
  if (!saved) return;
  Screen().current = *saved;
  InvalidateConsole();
  FlushScreen();
}

void MarkRowsDirty(int first, int last) {
  const RowRange rows{std::min(first, last), std::max(first, last)};
  std::optional<RowRange>& dirty = Screen().dirty;
  dirty =
      dirty ? RowRange{std::min(dirty->first, rows.first), std::max(dirty->last, rows.last)} : rows;
}

void MarkScreenDirty() { MarkRowsDirty(0, ScreenRows() - 1); }

void InvalidateConsole() {
  Screen().flushed = {};
  MarkScreenDirty();
}

}  // namespace post
