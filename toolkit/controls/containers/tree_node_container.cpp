#include "toolkit/controls/containers/tree_node_container.h"

#include <algorithm>

#include "platform/graphics/canvas.h"
#include "toolkit/controls/containers/vertical_list_container.h"
#include "toolkit/controls/layouts/tree_layout.h"
#include "toolkit/core/assets/image_cache.h"
#include "toolkit/core/loop/listener.h"
#include "toolkit/core/text/text_view.h"
#include "toolkit/core/view/frame_buffer.h"

namespace toolkit {
namespace {

constexpr gfx::Color kFocusedBand = 0x55FFFFFF;
constexpr gfx::Color kHoveredBand = 0x33FFFFFF;

template <typename T>
T* FindAncestor(const CView& view) {
  for (const CView* above = view.GetParent(); above; above = above->GetParent()) {
    if (T* found = DelegateAs<T>(above)) return found;
  }
  return nullptr;
}

CView* SiblingOf(const CView& view, Direction direction) {
  return direction == Direction::Forward ? view.GetNextSibling() : view.GetPrevSibling();
}

}  // namespace

CTreeNodeContainer::CTreeNodeContainer(CView& parent)
    : CControlBase(parent),
      content_view_(CView::Create(inner_view())),
      title_(CreateControlText(content_view_)),
      layout_(InstallLayout<CTreeLayout>(content_view_)) {
  SetClassId(kClassId);
  title_.view().SetForegroundColor(gfx::kWhite);
  title_.view().SetFitWidth(true);
  title_.view().SetHeight(kRowHeight);
  layout_.AppendOrderItem(title_.view());
  content_view_.AddListener(ViewChange::Y | ViewChange::Changed, [self = WeakRef{this}] {
    if (self) self->FollowContentHeight();
  });
}

void CTreeNodeContainer::ApplyAttributes(AttributeList attributes) {
  CControlBase::ApplyAttributes(attributes);
  for (const Attribute& attribute : attributes) ApplyOwnAttribute(attribute);
  style().ApplyFontTo(title_);
  layout_.SetLeft(ScaleX(style().layout.left));
  layout_.SetTop(ScaleY(style().layout.top));
  layout_.SetSpacing(ScaleY(style().layout.row_spacing));
  content_view_.Relayout();
  FollowContentHeight();
}

void CTreeNodeContainer::ApplyOwnAttribute(const Attribute& attribute) {
  switch (attribute.id()) {
    case Attr::HAlign: title_.view().SetHAlign(attribute.as<Alignment>()); break;
    case Attr::VAlign: title_.view().SetVAlign(attribute.as<Alignment>()); break;
    case Attr::FitBoth: title_.view().SetFitBoth(attribute.flag()); break;
    case Attr::TextX: title_.view().SetX(attribute.number()); break;
    case Attr::Expandable: expandable_ = attribute.flag(); break;
    case Attr::ExpandedIcon: expanded_icon_ = attribute.image_id(); break;
    case Attr::CollapsedIcon: collapsed_icon_ = attribute.image_id(); break;
    case Attr::NodeActionIcon: action_icon_.normal_id = attribute.image_id(); break;
    case Attr::HoveredNodeActionIcon: action_icon_.pointed_id = attribute.image_id(); break;
    default: break;
  }
}

void CTreeNodeContainer::SetData(Value value) {
  CControlBase::SetData(std::move(value));
  if (const auto text = ValueToText(GetData(), GetValueKind())) title_.SetText(*text);
}

// ---- Size ----

void CTreeNodeContainer::WidthChanged() {
  const CView* parent = view().GetParent();
  if (!parent) return;
  const int width = std::max(parent->GetWidth() - CTreeLayout::kIndent, 0);
  inner_view().SetWidth(width);
  content_view_.SetWidth(width);
}

void CTreeNodeContainer::HeightChanged() {
  CControlBase::HeightChanged();
  content_view_.SetHeight(inner_view().GetHeight());
}

void CTreeNodeContainer::FollowContentHeight() {
  const int height = layout_.extent() + 2 * content_inset().y;
  if (!view().GetFitHeight() || view().GetHeight() == height) return;
  view().SetHeight(height);
  if (CTreeNodeContainer* parent = GetParentNode()) parent->FollowContentHeight();
}

// ---- Expanding ----

void CTreeNodeContainer::SetState(ControlState state) {
  CControlBase::SetState(state);
  SetShown(IsActive() && !GetParentNode());
  expanded_ = false;
}

void CTreeNodeContainer::SetShown(bool shown) {
  view().SetHitTestable(shown);
  view().SetNoParentRefit(!shown);
  view().SetVisible(shown);
}

void CTreeNodeContainer::SetExpanded(bool expanded) {
  expanded_ = expanded;
  for (CView& child : content_view_.Children()) {
    auto* node = DelegateAs<CTreeNodeContainer>(&child);
    if (node && node->IsActive()) node->SetShown(expanded);
  }
  FollowContentHeight();
  view().MarkDirty();
}

void CTreeNodeContainer::ObeyBroadcast(bool expand) {
  // The first row brings the list back to its top.
  const CVerticalListContainer* list = GetList();
  if (list && FindVisibleChild(list->content_view(), Direction::Forward) == &view()) {
    view().OnFocusGained();
    // The focus itself has not moved.
    if (QueryFocusOrder(FocusQuery::Focused) != &view()) SetFocused(false);
  }
  SetExpanded(expand);
}

// ---- Walking the tree ----

CTreeNodeContainer* CTreeNodeContainer::GetParentNode() const {
  return FindAncestor<CTreeNodeContainer>(view());
}

CVerticalListContainer* CTreeNodeContainer::GetList() const {
  return FindAncestor<CVerticalListContainer>(view());
}

CTreeNodeContainer* CTreeNodeContainer::FindShownNode(CView* start, Direction direction) {
  for (CView* sibling = start; sibling; sibling = SiblingOf(*sibling, direction)) {
    auto* node = DelegateAs<CTreeNodeContainer>(sibling);
    if (node && node->IsActive() && sibling->IsVisible() && sibling->GetHeight() > 0) return node;
  }
  return nullptr;
}

CTreeNodeContainer* CTreeNodeContainer::FindOpenChild(Direction direction) const {
  if (!expandable_ || !expanded_) return nullptr;
  const bool forward = direction == Direction::Forward;
  return FindShownNode(forward ? content_view_.GetFirstChild() : content_view_.GetLastChild(),
                       direction);
}

// The node on the row above or below.
CTreeNodeContainer* CTreeNodeContainer::FindNeighbor(Direction direction) const {
  if (direction == Direction::Backward) {
    CTreeNodeContainer* node = FindShownNode(view().GetPrevSibling(), direction);
    if (!node) return GetParentNode();
    while (CTreeNodeContainer* child = node->FindOpenChild(direction)) node = child;
    return node;
  }
  if (CTreeNodeContainer* child = FindOpenChild(direction)) return child;
  for (const CTreeNodeContainer* node = this; node; node = node->GetParentNode()) {
    if (auto* next = FindShownNode(node->view().GetNextSibling(), direction)) return next;
  }
  return nullptr;
}

void CTreeNodeContainer::StepFocus(Direction direction) {
  if (const CTreeNodeContainer* node = FindNeighbor(direction)) MoveFocusTo(&node->view());
}

void CTreeNodeContainer::KeepRowInSight() {
  CVerticalListContainer* list = GetList();
  if (!list) return;
  const Extent viewport = ScreenExtent(list->inner_view(), Orientation::Vertical);
  const int top = view().GetScreenY();
  const int wanted = std::max(std::min(top, viewport.end - kRowHeight), viewport.start);
  const CView& content = list->content_view();
  if (wanted != top) list->SetScrollPosition(content.GetX(), content.GetY() + wanted - top);
}

// Walks the focus on until that has scrolled the list by a page.
void CTreeNodeContainer::TurnPage(Direction direction) {
  const CVerticalListContainer* list = GetList();
  if (!list) return;
  const CView& content = list->content_view();
  const int start = content.GetY();
  const int viewport = list->inner_view().GetHeight();
  const int sign = direction == Direction::Backward ? 1 : -1;
  const int out_of_sight = sign > 0 ? -start : content.GetHeight() + start - viewport;
  const int page = std::min(out_of_sight, viewport);

  WeakRef<CTreeNodeContainer> node = this;
  while (node && sign * (content.GetY() - start) < page) {
    node = node->FindNeighbor(direction);
    if (node) MoveFocusTo(&node->view());
    GetListenerList().RunPending();
  }
}

// ---- Input ----

void CTreeNodeContainer::FireAction() {
  ReportUserAction({.code = ControlEvent::Activate, .number = kSecondaryAction});
}

bool CTreeNodeContainer::KeyPress(KeyAction action) {
  switch (action) {
    case KeyAction::Left:
    case KeyAction::Right:
      if (!expandable_) return CControlBase::KeyPress(action);
      SetExpanded(action == KeyAction::Right);
      return true;
    case KeyAction::Up: StepFocus(Direction::Backward); return true;
    case KeyAction::Down: StepFocus(Direction::Forward); return true;
    case KeyAction::PageUp: TurnPage(Direction::Backward); return true;
    case KeyAction::PageDown: TurnPage(Direction::Forward); return true;
    case KeyAction::Tab: return CControlBase::KeyPress(action);
    case KeyAction::Enter: FireAction(); return true;
    default: return false;
  }
}

void CTreeNodeContainer::Click(const PointerEvent& event) {
  if (event.x - inner_view().GetX() <= CTreeLayout::kIndent) {
    if (expandable_) SetExpanded(!expanded_);
  } else if (ActionIcon::IsInColumn(*this, kRowHeight, event)) {
    FireAction();
  }
}

void CTreeNodeContainer::PointerEnter(const PointerEvent& event) {
  if (!IsActive()) return;
  if (!action_icon_.TrackPointer(*this, kRowHeight, event) && IsHovered()) return;
  CControlBase::PointerEnter(event);
  view().MarkDirty();
}

void CTreeNodeContainer::PointerLeave(const PointerEvent& event) {
  if (!IsActive()) return;
  action_icon_.pointed_at = false;
  CControlBase::PointerLeave(event);
  view().MarkDirty();
}

void CTreeNodeContainer::FocusGained() {
  CControlBase::FocusGained();
  ReportUserAction({.code = ControlEvent::FocusIn, .number = 1});
  KeepRowInSight();
  view().MarkDirty();
}

void CTreeNodeContainer::FocusLost() {
  CControlBase::FocusLost();
  view().MarkDirty();
}

void CTreeNodeContainer::Notify(NotifyCode code) {
  switch (code) {
    case NotifyCode::OrderChanged: return PassOnOrderChange(view());
    case NotifyCode::Up: return StepFocus(Direction::Backward);
    case NotifyCode::Down: return StepFocus(Direction::Forward);
    case NotifyCode::ShowFocused:
    case NotifyCode::Tab: return view().NotifyAncestor(code);
    case NotifyCode::Collapse: return ObeyBroadcast(false);
    case NotifyCode::Expand: return ObeyBroadcast(true);
    case NotifyCode::FocusEntered: return LinkFocus();
    default: return;
  }
}

// ---- Drawing ----

void CTreeNodeContainer::Draw(gfx::Canvas& canvas) {
  CControlBase::Draw(canvas);
  if (IsFocused() || IsHovered()) {
    // The style's focused and hovered backgrounds colour the title row alone.
    const ByLook<gfx::Color>& background = style().background;
    const gfx::Color focused = background.focused != 0 ? background.focused : kFocusedBand;
    const gfx::Color hovered = background.hovered != 0 ? background.hovered : kHoveredBand;
    canvas.DrawRect(gfx::ToRect(gfx::IntRect::FromSize(inner_view().GetWidth(), kRowHeight)),
                    {.color = IsFocused() ? focused : hovered});
  }
  if (IsHovered() && action_icon_.IsSet()) DrawIcon(canvas, action_icon_.id(), Alignment::End);
  if (expandable_) DrawIcon(canvas, expanded_ ? expanded_icon_ : collapsed_icon_, Alignment::Start);
}

void CTreeNodeContainer::DrawIcon(gfx::Canvas& canvas, uint16_t id, Alignment side) const {
  const gfx::Bitmap* icon = id != 0 ? LoadImageById(style().image.normal.set, id) : nullptr;
  if (!icon) return;
  const int right = inner_view().GetWidth() - ActionIcon::kRightMargin - icon->width();
  canvas.DrawBitmap(*icon, side == Alignment::End ? right : 0, kRowHeight / 2 - icon->height() / 2);
}

}  // namespace toolkit
