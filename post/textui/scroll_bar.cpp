#include "post/textui/scroll_bar.h"

#include "post/text/attributes.h"
#include "post/text/drawing.h"

namespace post {

void ScrollBar::Paint(const FrameLayout& frame, const ScrollExtent& extent) {
  const int height = frame.height;
  const int column = frame.left + frame.width;
  const int top = frame.top;
  const int last_row = top + height - 2;
  if (extent.count > 1 && extent.total >= height) {
    shown_ = true;
  } else if (extent.total <= height - 1) {
    if (shown_) {
      for (int row = top; row <= last_row; ++row)
        PutGlyph(u' ', column, row, frame.foreground | frame.background);
    }
    shown_ = false;
  }
  if (!shown_) return;

  const Thumb thumb = PlaceThumb(frame, extent);
  for (int row = top; row <= last_row; ++row) {
    const bool on_thumb = row >= thumb.first && row < thumb.first + thumb.length;
    char16_t glyph = on_thumb ? glyph::kBlock : glyph::kShade;
    if (row == top) glyph = glyph::kUp;
    if (row == last_row) glyph = glyph::kDown;
    PutGlyph(glyph, column, row, kFieldAttribute);
  }
}

// The bar runs down the frame's rows but the last, with an arrow at each end; the rows of the list
// are scaled to it.
ScrollBar::Thumb ScrollBar::PlaceThumb(const FrameLayout& frame, const ScrollExtent& extent) {
  const int top = frame.top;
  const int bar_rows = frame.height - 1;
  const int window_rows = frame.height - 2;
  // A list that fills the frame exactly is counted one row longer: its thumb then stays a row
  // shorter than the bar.
  const bool exact_fit = extent.total == frame.height;
  const int list_rows = exact_fit ? frame.height + 1 : extent.total;

  // The rows just before and just after the thumb follow the window's first and last control,
  // and the thumb is the window's share of the bar, rounded up.
  int before = top + bar_rows * extent.above / list_rows;
  int after = top + bar_rows * extent.before_last / list_rows;
  int length = (bar_rows * window_rows + list_rows - 1) / list_rows;

  // Such a list scrolls by one row at most, too little to move a scaled thumb: near an end of the
  // list the thumb moves by the row itself. (The first test holds a row of the screen against a
  // count of rows, as the bar has always been drawn.)
  const bool at_an_end = (extent.last_visible + 1 < extent.count && before > window_rows) ||
                         extent.last_visible == extent.last_shown ||
                         (extent.first_visible > 0 && before == top);
  if (exact_fit && at_an_end && top + extent.above < window_rows) {
    before = top + extent.above;
    after = before + length + 1;
  }
  // The thumb fills at least one row, and the rows from `before` on; it stops above the lower
  // arrow.
  if (after - before < 2 || length == 0) length = 1;
  if (after - before - 1 != length && before + length + 1 > top + window_rows) {
    before = top + frame.height - length - 3;
  }
  return {.first = before + 1, .length = length};
}

}  // namespace post
