// The scroll bar right of a text-mode page's main frame.
#pragma once

#include <cstddef>

#include "post/textui/frame_layout.h"

namespace post {

// Where a frame's window stands in its list of controls.
struct ScrollExtent {
  int total = 0;          // Rows of the controls that take room.
  int above = 0;          // Of those above the window.
  int before_last = 0;    // Of those before its last control.
  size_t last_shown = 0;  // The last control that takes room.
  size_t count = 0;       // Of all the controls.
  size_t first_visible = 0;
  size_t last_visible = 0;
};

// Arrows at both ends, the thumb where the window stands. It comes once the list fills the frame,
// and goes once the list fits with a row to spare.
class ScrollBar {
 public:
  bool shown() const { return shown_; }
  // Until the next Paint: the frame's list has changed.
  void Forget() { shown_ = false; }
  // Draws the bar in the column right of the frame, or clears the bar that no longer shows.
  void Paint(const FrameLayout& frame, const ScrollExtent& extent);

 private:
  // Rows of the screen.
  struct Thumb {
    int first = 0;
    int length = 0;
  };
  static Thumb PlaceThumb(const FrameLayout& frame, const ScrollExtent& extent);

  bool shown_ = false;
};

}  // namespace post
