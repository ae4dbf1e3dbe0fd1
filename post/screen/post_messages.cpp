#include "post/screen/post_messages.h"

#include <algorithm>

#include "post/text/drawing.h"
#include "post/text/text_layout.h"

namespace post {
namespace {

void CopyCells(const ScreenBuffer& source, int from, int to, int count) {
  ScreenBuffer& screen = Screen().current;
  std::copy_n(&source.attributes[from], count, &screen.attributes[to]);
  std::copy_n(&source.characters[from], count, &screen.characters[to]);
}

int BottomRow() { return std::min(MessageArea().bottom, ScreenRows() - 1); }
int RightBound() { return std::min(MessageArea().right, ScreenColumns()); }

// The rows that hold messages end with the cursor's, unless nothing is on that yet.
int EndOfMessages() {
  const PostMessageArea& area = MessageArea();
  return std::min(area.row + (area.column > 0 ? 1 : 0), ScreenRows());
}

void ScrollPostArea() {
  if (MessageArea().top >= BottomRow()) return;
  ScreenBuffer& screen = Screen().current;
  for (int row = MessageArea().top; row < BottomRow(); ++row) {
    CopyCells(screen, (row + 1) * ScreenColumns(), row * ScreenColumns(), RightBound());
  }
  std::fill_n(&screen.characters[BottomRow() * ScreenColumns()], RightBound(), u' ');
}

// Scrolls until the cursor's row is `last_row` at most. A cursor far below it (the messages kept
// when the post screen moved them below the logo fill the screen to its end) scrolls as often as
// it stands below, so that nothing is written over a kept line.
void ScrollCursorUpTo(int last_row) {
  PostMessageArea& area = MessageArea();
  const int scrolls = std::min(area.row - last_row, BottomRow() - area.top + 1);
  for (int scroll = 0; scroll < scrolls; ++scroll) ScrollPostArea();
  area.row = std::min(area.row, last_row);
}

// Draws as much of the text's first line as fits at the cursor, and takes it off the text.
void PrintSegment(StringView& text, int right) {
  PostMessageArea& area = MessageArea();
  const StringView line = text.substr(0, text.find_first_of(u"\r\n"));
  const size_t least = area.column == 0 ? 1 : 0;
  const StringView segment =
      line.substr(0, std::max(CharsThatFit(line, right - area.column), least));
  DrawText(area.column, area.row, segment, area.attribute);
  area.column += TextColumns(segment);
  text.remove_prefix(segment.size());
}

// Takes the break behind a segment off the text. True when it leads to a new line, which anything
// but a lone CR does: a segment that was cut goes on there too.
bool TakeLineBreak(StringView& text) {
  const bool carriage_return = text.starts_with(u'\r');
  if (carriage_return) text.remove_prefix(1);
  const bool line_feed = text.starts_with(u'\n');
  if (line_feed) text.remove_prefix(1);
  return line_feed || !carriage_return;
}

}  // namespace

PostMessageArea& MessageArea() {
  // The post messages, made on first use and reached only through this function.
  static PostMessageArea area;
  return area;
}

void PrintInPostArea(StringView text, PrintMode mode) {
  PostMessageArea& area = MessageArea();
  const bool lines = mode == PrintMode::Lines;
  const int right = lines ? RightBound() : ScreenColumns();
  const int last_row = lines ? std::min(BottomRow(), ScreenRows() - 2) : ScreenRows() - 1;
  const int first_row = area.row;
  for (;;) {
    ScrollCursorUpTo(last_row);
    PrintSegment(text, right);
    const bool new_line = TakeLineBreak(text);
    if (text.empty()) break;
    area.column = 0;
    if (new_line) ++area.row;
  }
  const int last_written = area.row;
  area.column = lines ? 0 : area.column % ScreenColumns();
  if (lines) {
    ++area.row;
  } else {
    ScrollCursorUpTo(BottomRow());
  }
  if (!area.active) return;
  MarkRowsDirty(std::min(area.top, first_row), std::max(last_written, BottomRow()));
  FlushScreen();
}

void ReflowScreenBuffer(int new_columns) {
  if (new_columns >= ScreenColumns()) return;
  const SavedScreen old = SaveScreenBuffer();
  ClearScreenBuffer();
  for (int row = 0; row < EndOfMessages(); ++row) {
    CopyCells(*old, row * ScreenColumns(), row * new_columns, new_columns);
  }
}

void SetPostAreaTop(int top) {
  PostMessageArea& area = MessageArea();
  if (!std::exchange(area.active, true)) {
    top = std::clamp(top, 0, ScreenRows() - 1);
    const int end = EndOfMessages();
    const int kept = std::clamp(end - area.top, 0, ScreenRows() - top);
    const SavedScreen old = SaveScreenBuffer();
    ClearScreenBuffer();
    if (kept > 0) {
      CopyCells(*old, (end - kept) * ScreenColumns(), top * ScreenColumns(),
                kept * ScreenColumns());
    }
    area.row = top + kept - (area.column > 0 && kept > 0 ? 1 : 0);
    area.top = top;
    area.bottom = std::max(area.bottom, area.row - 1);
  }
  MarkRowsDirty(area.top, area.row);
  FlushScreen();
}

}  // namespace post
