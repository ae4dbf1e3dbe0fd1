#include "toolkit/controls/containers/scrolling_container.h"

#include "toolkit/controls/containers/scroll_view.h"
#include "toolkit/core/view/frame_buffer.h"

namespace toolkit {
namespace {

int ScaleAlong(Orientation axis, int length) {
  return axis == Orientation::Vertical ? ScaleY(length) : ScaleX(length);
}

}  // namespace

CScrollingContainer::CScrollingContainer(CView& parent, Axes axes)
    : CControlBase(parent),
      scroll_view_(Create<CScrollView>(inner_view(), axes)),
      content_view_(CView::Create(scroll_view_.view())) {
  view().SetHasContent(false);
  scroll_view_.SetContentView(content_view_);
}

void CScrollingContainer::WidthChanged() {
  CControlBase::WidthChanged();
  if (!content_view_.GetFitWidth()) content_view_.SetWidth(inner_view().GetWidth());
  scroll_view_.view().SetWidth(inner_view().GetWidth());
}

void CScrollingContainer::HeightChanged() {
  CControlBase::HeightChanged();
  if (!content_view_.GetFitHeight()) content_view_.SetHeight(inner_view().GetHeight());
  scroll_view_.view().SetHeight(inner_view().GetHeight());
}

void CScrollingContainer::SetScrollPosition(int x, int y) {
  StopScrolling();
  scroll_view_.StopFling();
  content_view_.SetPosition(x, y);
}

int CScrollingContainer::GetSpacing(Orientation axis) const {
  return ScaleAlong(axis, style().layout.list_spacing);
}

int CScrollingContainer::GetStartOffset(Orientation axis) const {
  return ScaleAlong(axis, style().layout.list_offset);
}

bool CScrollingContainer::Overhangs(const CView& child, Orientation axis, ScrollEdge edge) const {
  if (!child.IsWithin(content_view_)) return false;
  const Extent own = ScreenExtent(child, axis);
  const Extent list = ScreenExtent(inner_view(), axis);
  return edge == ScrollEdge::Start ? own.start < list.start : own.end > list.end;
}

void CScrollingContainer::ScrollToEdge(const CView& child, Orientation axis, ScrollEdge edge) {
  scroll_view_.StopFling();
  AnimateScrollTo(content_view_, child, inner_view(), GetSpacing(axis), axis, edge);
}

void CScrollingContainer::Reveal(const CView& child, Orientation axis, Direction direction) {
  const ScrollEdge ahead = EdgeAhead(direction);
  const ScrollEdge behind = ahead == ScrollEdge::Start ? ScrollEdge::End : ScrollEdge::Start;
  if (Overhangs(child, axis, ahead)) {
    ScrollToEdge(child, axis, ahead);
  } else if (Overhangs(child, axis, behind)) {
    ScrollToEdge(child, axis, behind);  // The pointer has dragged the list away from the focus.
  }
}

bool CScrollingContainer::FocusOrderEnd(Orientation axis, Direction direction) {
  const bool to_start = direction == Direction::Backward;
  const WeakRef<CView> target =
      QueryFocusOrder(to_start ? FocusQuery::FirstEnabled : FocusQuery::LastEnabled);
  if (!MoveFocusTo(target)) return false;
  const CView* to_show = to_start ? content_view_.GetFirstChild() : target.get();
  if (to_show) Reveal(*to_show, axis, direction);
  return true;
}

}  // namespace toolkit
