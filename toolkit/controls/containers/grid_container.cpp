/*
 * Lays its children out in a grid and draws one highlight for the whole of it while it holds the
 * focus or the pointer is over it. Notifications drive both: entering and leaving switch the
 * highlight through holds_focus_, and Left, Right and Tab either move the focus inside or go on to
 * an ancestor, as the placement decides. The height comes either from the view or, when that fits
 * its height, from the laid-out content.
 */
#include "toolkit/controls/containers/grid_container.h"

#include <algorithm>

#include "toolkit/controls/navigation.h"

namespace toolkit {
namespace {

// Above and below the highlight, which keeps neighbouring rows apart.
constexpr int kHighlightInset = 3;

}  // namespace

CGridContainer::CGridContainer(CView& parent)
    : CControlBase(parent),
      highlight_(CView::Create(inner_view())),
      content_(CView::Create(inner_view())),
      layout_(MakeRef<CGridLayout>()) {
  content_.SetLayout(layout_);
  inner_view().SetClipChildren(false);
}

void CGridContainer::ApplyAttributes(AttributeList attributes) {
  CControlBase::ApplyAttributes(attributes);
  for (const Attribute& attribute : attributes) {
    if (attribute.id() == Attr::GridPlacement) layout_->SetPlacement(attribute.as<GridPlacement>());
  }
  layout_->SetMetrics(style().layout);
  content_.Relayout();

  if (view().GetFitHeight()) {
    FollowContentHeight();
  } else {
    inner_view().SetHeight(view().GetHeight());
    content_.SetHeight(view().GetHeight());
  }
}

void CGridContainer::Notify(NotifyCode code) {
  switch (code) {
    case NotifyCode::OrderChanged:
      if (CView* parent = view().GetParent(); parent && parent->GetLayout()) {
        RestoreOrderFrom(*parent);
      }
      return;
    case NotifyCode::Left:
    case NotifyCode::Right:
    case NotifyCode::Tab: return Navigate(code);
    case NotifyCode::FocusEntered: return OnFocusEntered();
    case NotifyCode::FocusLeft: return OnFocusLeft();
    case NotifyCode::PointerEntered: return OnPointerEntered();
    case NotifyCode::PointerLeft:
      // While the grid holds the focus, the highlight outlasts the pointer.
      if (!holds_focus_) ClearHighlight();
      return;
    default: return view().NotifyAncestor(code);
  }
}

void CGridContainer::WidthChanged() {
  CControlBase::WidthChanged();
  content_.SetWidth(inner_view().GetWidth());
  highlight_.SetWidth(inner_view().GetWidth());
}

void CGridContainer::HeightChanged() {
  if (!content_.GetFitHeight()) {
    CControlBase::HeightChanged();
    content_.SetHeight(inner_view().GetHeight());
  } else if (const int height = layout_->content_height(); height != last_content_height_) {
    // Only a new content height is applied, and it is noted before the views are resized, because
    // a change of content_ can call the listener that leads back here.
    last_content_height_ = height;
    inner_view().SetHeight(height);
    content_.SetHeight(height);
  }

  const int top = inner_view().GetY() + kHighlightInset;
  // An inner height of 40 gives a highlight of 34, starting 3 below the top; below 6 it is 0.
  const int height = std::max(inner_view().GetHeight() - 2 * kHighlightInset, 0);
  if (highlight_.GetY() != top) highlight_.SetY(top);
  if (highlight_.GetHeight() != height) highlight_.SetHeight(height);
}

void CGridContainer::FollowContentHeight() {
  // Attributes can be applied more than once; the fit flag makes sure that the listener is added
  // only the first time.
  if (!content_.GetFitHeight()) {
    content_.SetFitHeight(true);
    content_.AddListener(ViewChange::Y | ViewChange::Changed, [self = WeakRef{this}] {
      if (self) self->HeightChanged();
    });
  }
  HeightChanged();
}

void CGridContainer::Navigate(NotifyCode code) {
  const GridPlacement placement = layout_->placement();
  // Tab stays inside only for TabbedRows, Left and Right for every placement but Rows.
  const bool stays_inside = code == NotifyCode::Tab ? placement == GridPlacement::TabbedRows
                                                    : placement != GridPlacement::Rows;
  if (!stays_inside) return view().NotifyAncestor(code);

  // Tab counts as forward, like Right.
  const Direction direction = code == NotifyCode::Left ? Direction::Backward : Direction::Forward;
  if (!MoveFocusTo(FindFocusableBesideLink(view(), direction))) {
    // With no focus to be moved to beside the link, the search goes to the content's children in
    // the same direction.
    MoveFocusTo(FindFocusableChild(content_, direction));
  }
}

void CGridContainer::OnFocusEntered() {
  LinkFocus();
  Report({.code = ControlEvent::GridFocus});
  holds_focus_ = true;
  Highlight(style().background.focused);
}

void CGridContainer::OnFocusLeft() {
  view().NotifyAncestor(NotifyCode::FocusLeft);
  Report({.code = ControlEvent::GridFocus, .number = kGridFocusLeft});
  holds_focus_ = false;
  ClearHighlight();
}

void CGridContainer::OnPointerEntered() {
  const auto& background = style().background;
  // The hovered colour is used only without the focus and when it is set; otherwise the focused
  // one stands in.
  Highlight(holds_focus_ || background.hovered == 0 ? background.focused : background.hovered);
}

void CGridContainer::Highlight(gfx::Color color) {
  // A focused image, where one can be shown, takes the place of the colour.
  if (!style().image.focused.ShowOn(view())) ChangeBackgroundIfSet(highlight_, color);
}

void CGridContainer::ClearHighlight() {
  if (style().image.focused.IsSet()) view().SetDrawImage(false);
  ChangeBackground(highlight_, gfx::kTransparent);
}

}  // namespace toolkit
