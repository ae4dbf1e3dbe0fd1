// What containers share in moving the focus and in looking along an axis.
#pragma once

#include <optional>

#include "platform/key.h"
#include "toolkit/controls/attributes.h"
#include "toolkit/core/view/view_delegate.h"

namespace toolkit {

// The view's delegate, when it has the class identity of T.
template <typename T>
T* DelegateAs(const CView* view) {
  return view && view->GetDelegate() ? view->GetDelegate()->As<T>() : nullptr;
}

// Between the navigation keys and the notifications that carry them up the tree.
std::optional<NotifyCode> NavigationCodeOf(KeyAction action);
std::optional<KeyAction> NavigationKeyOf(NotifyCode code);

enum class Direction : uint8_t { Backward, Forward };

constexpr Direction Opposite(Direction direction) {
  return direction == Direction::Forward ? Direction::Backward : Direction::Forward;
}

// Left and Up go backward, Right and Down forward.
std::optional<Direction> DirectionOf(KeyAction action);

// The nearest focusable view beyond the container's focus link, among that link's siblings.
CView* FindFocusableBesideLink(const CView& container, Direction direction);
// The first one that a walk over all the children in that direction meets.
CView* FindFocusableChild(const CView& parent, Direction direction);
CView* FindVisibleChild(const CView& parent, Direction direction);

// Asks for the focus to go to the view. False for none.
bool MoveFocusTo(CView* view);

// To the first delegate at or above the view.
void NotifyFrom(CView& view, NotifyCode code);

// Has the layout of `parent` restore its children's order after one came to the front, and the
// container around them do the same with its own siblings.
void RestoreOrderFrom(CView& parent);
// A container's answer to OrderChanged.
void PassOnOrderChange(const CView& container);

// A stretch of one axis.
struct Extent {
  int start = 0;
  int end = 0;

  int length() const { return end - start; }
};

// Any axis but the vertical one counts as horizontal.
Extent ScreenExtent(const CView& view, Orientation axis);

}  // namespace toolkit
