// What views tell their delegates, their listeners and one another.
#pragma once

#include <cstdint>

#include "platform/base.h"

namespace toolkit {

class CView;

// The position is relative to the view that first received the event, and stays so when the event
// is passed on to a parent.
struct PointerEvent {
  int x = 0;
  int y = 0;
  CView* target = nullptr;  // The view under the pointer, if any.
};

// Passed up or down the view tree to the containers' Notify.
enum class NotifyCode : uint32_t {
  OrderChanged = 3,
  Left = 36870,
  Right,
  Up,
  Down,
  ShowFocused = 36876,  // Scroll LastFocusedView into sight.
  Tab,
  Collapse,
  Expand,
  PageUp,
  PageDown,
  Home,
  End,
  FocusEntered = 65537,
  FocusLeft,
  PointerEntered,
  PointerLeft,
  DropDownClosed = 65545,
};

// The changes of a view that a listener can ask to hear of. Coming to the front counts as
// X | Changed, and being laid out again as Y | Changed.
enum class ViewChange : uint32_t { X = 1, Y = 2, Width = 4, Height = 8, Changed = 16 };
DEFINE_FLAG_OPERATORS(ViewChange);

}  // namespace toolkit
