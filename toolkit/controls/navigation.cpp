#include "toolkit/controls/navigation.h"

#include "toolkit/core/loop/application.h"
#include "toolkit/core/view/layout_manager.h"

namespace toolkit {
namespace {

constexpr struct {
  KeyAction action;
  NotifyCode code;
} kNavigationKeys[] = {
    {KeyAction::Left, NotifyCode::Left},     {KeyAction::Right, NotifyCode::Right},
    {KeyAction::Up, NotifyCode::Up},         {KeyAction::Down, NotifyCode::Down},
    {KeyAction::PageUp, NotifyCode::PageUp}, {KeyAction::PageDown, NotifyCode::PageDown},
    {KeyAction::Home, NotifyCode::Home},     {KeyAction::End, NotifyCode::End},
    {KeyAction::Tab, NotifyCode::Tab},
};

}  // namespace

std::optional<NotifyCode> NavigationCodeOf(KeyAction action) {
  for (const auto& key : kNavigationKeys) {
    if (key.action == action) return key.code;
  }
  return std::nullopt;
}

std::optional<KeyAction> NavigationKeyOf(NotifyCode code) {
  for (const auto& key : kNavigationKeys) {
    if (key.code == code) return key.action;
  }
  return std::nullopt;
}

std::optional<Direction> DirectionOf(KeyAction action) {
  if (action == KeyAction::Left || action == KeyAction::Up) return Direction::Backward;
  if (action == KeyAction::Right || action == KeyAction::Down) return Direction::Forward;
  return std::nullopt;
}

CView* FindFocusableBesideLink(const CView& container, Direction direction) {
  const CView* link = container.GetFocusLink();
  if (!link) return nullptr;
  return direction == Direction::Forward ? CView::FindNextFocusable(link->GetNextSibling())
                                         : CView::FindPrevFocusable(link->GetPrevSibling());
}

CView* FindFocusableChild(const CView& parent, Direction direction) {
  return direction == Direction::Forward ? CView::FindNextFocusable(parent.GetFirstChild())
                                         : CView::FindPrevFocusable(parent.GetLastChild());
}

CView* FindVisibleChild(const CView& parent, Direction direction) {
  const bool forward = direction == Direction::Forward;
  CView* child = forward ? parent.GetFirstChild() : parent.GetLastChild();
  while (child && !child->IsVisible()) {
    child = forward ? child->GetNextSibling() : child->GetPrevSibling();
  }
  return child;
}

bool MoveFocusTo(CView* view) {
  if (view) GetApplication().BroadcastSetFocus(view);
  return view != nullptr;
}

void RestoreOrderFrom(CView& parent) {
  if (CLayoutManager* layout = parent.GetLayout()) layout->ApplyOrder(parent);
  NotifyFrom(parent, NotifyCode::OrderChanged);
}

void PassOnOrderChange(const CView& container) {
  CView* parent = container.GetParent();
  if (parent && parent->GetLayout()) RestoreOrderFrom(*parent);
}

void NotifyFrom(CView& view, NotifyCode code) {
  if (view.GetDelegate()) {
    view.Notify(code);
  } else {
    view.NotifyAncestor(code);
  }
}

Extent ScreenExtent(const CView& view, Orientation axis) {
  const gfx::IntRect bounds = view.GetBounds();
  return axis == Orientation::Vertical ? Extent{bounds.top, bounds.bottom}
                                       : Extent{bounds.left, bounds.right};
}

}  // namespace toolkit
