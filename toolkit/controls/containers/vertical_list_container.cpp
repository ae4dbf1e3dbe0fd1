#include "toolkit/controls/containers/vertical_list_container.h"

#include <algorithm>

#include "toolkit/controls/layouts/linear_layout.h"

namespace toolkit {
namespace {

constexpr Orientation kAxis = Orientation::Vertical;

}  // namespace

CVerticalListContainer::CVerticalListContainer(CView& parent)
    : CScrollingContainer(parent, Axes::Vertical),
      layout_(InstallLayout<CLinearLayout>(content_view())) {
  SetClassId(kClassId);
  content_view().SetFitHeight(true);
}

void CVerticalListContainer::ApplyAttributes(AttributeList attributes) {
  CScrollingContainer::ApplyAttributes(attributes);
  // The rows are spaced by the horizontal scale, whichever way the list runs.
  layout_.SetStartOffset(GetStartOffset(Orientation::Horizontal));
  layout_.SetSpacing(GetSpacing(Orientation::Horizontal));
  content_view().Relayout();
}

bool CVerticalListContainer::KeyPress(KeyAction action) {
  if (action == kShowLastRow) {
    ShowLastRow();
    return true;
  }
  switch (action) {
    case KeyAction::Up: StepFocus(Direction::Backward); return true;
    case KeyAction::Down: StepFocus(Direction::Forward); return true;
    case KeyAction::PageUp: TurnPage(PageUpDistance()); return true;
    case KeyAction::PageDown: TurnPage(-PageDownDistance()); return true;
    case KeyAction::Home: MoveFocusTo(ScrollToEnd(Direction::Backward)); return true;
    case KeyAction::End: MoveFocusTo(ScrollToEnd(Direction::Forward)); return true;
    default: return false;
  }
}

void CVerticalListContainer::StepFocus(Direction direction) {
  if (!view().GetFocusLink()) return;
  if (CView* target = FindFocusableBesideLink(view(), direction)) {
    Reveal(RowOf(*target), kAxis, direction);
    MoveFocusTo(target);
  } else {
    MoveFocusTo(ScrollToEnd(direction));
  }
}

// The whole row around a control, unless the list is too short to show it.
const CView& CVerticalListContainer::RowOf(const CView& control) const {
  const CView* row = &control;
  while (row && row->GetParent() != &content_view()) row = row->GetParent();
  return row && row->GetHeight() <= inner_view().GetHeight() ? *row : control;
}

// Returns the focusable view nearest to that end.
CView* CVerticalListContainer::ScrollToEnd(Direction direction) {
  const Direction inward = Opposite(direction);
  const CView* row = FindVisibleChild(content_view(), inward);
  if (row && content_view().GetHeight() > inner_view().GetHeight()) {
    ScrollToEdge(*row, kAxis, EdgeAhead(direction));
  }
  return FindFocusableChild(content_view(), inward);
}

void CVerticalListContainer::ShowLastRow() {
  const Ref<CView> row = ScrollToEnd(Direction::Forward);
  if (!row) return;
  row->OnFocusGained();
  row->OnFocusLost();
}

int CVerticalListContainer::PageUpDistance() const {
  const Extent list = ScreenExtent(view(), kAxis);
  int page = list.length();
  for (const CView& child : content_view().Children()) {
    const Extent row = ScreenExtent(child, kAxis);
    const bool straddles = child.IsVisible() && row.start < list.start && row.end > list.start;
    if (straddles && row.end < list.end) page = list.end - row.end;
  }
  return std::clamp(-content_view().GetY(), 0, page);
}

int CVerticalListContainer::PageDownDistance() const {
  const Extent list = ScreenExtent(view(), kAxis);
  int page = list.length();
  for (const CView& child : content_view().Children()) {
    const Extent row = ScreenExtent(child, kAxis);
    const bool straddles = child.IsVisible() && row.start <= list.end && row.end > list.end;
    if (straddles && row.start > list.start) page = row.start - list.start;
  }
  return std::clamp(content_view().GetHeight() + content_view().GetY() - list.length(), 0, page);
}

void CVerticalListContainer::TurnPage(int distance) {
  if (distance == 0) return;
  SetScrollPosition(content_view().GetX(), content_view().GetY() + distance);
  const Extent list = ScreenExtent(view(), kAxis);
  for (CView& row : content_view().Children()) {
    CView* target = CView::FindNextFocusable(&row);
    if (target && target->GetScreenY() > list.start && target->GetScreenY() < list.end) {
      MoveFocusTo(target);
      return;
    }
  }
}

void CVerticalListContainer::ShowFocused() {
  const CView* focused = LastFocusedView();
  if (!focused) return;
  for (const ScrollEdge edge : {ScrollEdge::End, ScrollEdge::Start}) {
    if (Overhangs(RowOf(*focused), kAxis, edge)) {
      return ScrollTo(content_view(), RowOf(*focused), inner_view(), GetSpacing(kAxis), edge);
    }
  }
}

void CVerticalListContainer::Notify(NotifyCode code) {
  switch (code) {
    case NotifyCode::OrderChanged:
      PassOnOrderChange(view());
      view().Invalidate();
      break;
    case NotifyCode::ShowFocused: ShowFocused(); break;
    case NotifyCode::FocusEntered:
      LinkFocus();
      view().UpdateLinkMark();
      break;
    case NotifyCode::FocusLeft: break;
    default:
      if (const auto key = NavigationKeyOf(code); !key || !KeyPress(*key)) {
        view().NotifyAncestor(code);
      }
  }
}

}  // namespace toolkit
