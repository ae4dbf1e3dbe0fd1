// The area of the text screen in which drivers print during power-on.
#pragma once

#include <cstdint>

#include "platform/base.h"
#include "post/text/attributes.h"
#include "post/text/screen_buffer.h"

namespace post {

// Starts at the screen's left edge. What is printed before the post screen exists is kept.
struct PostMessageArea {
  int top = 0;
  int bottom = kLargeScreenRows;    // Inclusive.
  int right = kLargeScreenColumns;  // Exclusive.
  int column = 0;                   // The cursor.
  int row = 0;
  uint8_t attribute = kKeepAttribute;
  bool active = false;  // The post screen has placed the area, and messages are shown.
};

PostMessageArea& MessageArea();

enum class PrintMode {
  Lines,     // Within the area; the cursor goes to the start of the next line.
  AtCursor,  // Across the whole screen; the cursor stays behind the text.
};

void PrintInPostArea(StringView text, PrintMode mode);

// Keeps the rows printed so far in place for a screen that is about to get fewer columns.
void ReflowScreenBuffer(int new_columns);

// Shows the messages. The first call moves them down to start at `top`.
void SetPostAreaTop(int top);

}  // namespace post
