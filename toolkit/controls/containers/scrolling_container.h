#pragma once

#include "toolkit/controls/control_base.h"
#include "toolkit/controls/navigation.h"

namespace toolkit {

class CScrollView;

// What the list containers share: their children sit on a content view inside a scroll view, and
// scroll into sight as the keys move the focus.
class CScrollingContainer : public CControlBase {
 public:
  CView& content_view() const { return content_view_; }
  CView* GetContentView() final { return &content_view_; }

  // Moves the content at once, ending any scrolling that is under way.
  void SetScrollPosition(int x, int y);

  void WidthChanged() override;
  void HeightChanged() override;

 protected:
  CScrollingContainer(CView& parent, Axes axes);

  CScrollView& scroll_view() const { return scroll_view_; }
  // The list's spacing in screen pixels, which is also kept between a child and the edge.
  int GetSpacing(Orientation axis) const;
  int GetStartOffset(Orientation axis) const;

  static ScrollEdge EdgeAhead(Direction direction) {
    return direction == Direction::Backward ? ScrollEdge::Start : ScrollEdge::End;
  }
  // Whether the view lies on the content and reaches beyond that edge of the list.
  bool Overhangs(const CView& child, Orientation axis, ScrollEdge edge) const;
  void ScrollToEdge(const CView& child, Orientation axis, ScrollEdge edge);
  // Scrolls the child into sight. If it is too long for that, the edge ahead of the move counts.
  void Reveal(const CView& child, Orientation axis, Direction direction);
  // Home and End over the whole focus order. False when no view is enabled.
  bool FocusOrderEnd(Orientation axis, Direction direction);

 private:
  CScrollView& scroll_view_;
  CView& content_view_;
};

}  // namespace toolkit
