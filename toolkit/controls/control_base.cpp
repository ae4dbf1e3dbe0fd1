#include "toolkit/controls/control_base.h"

#include <algorithm>

#include "toolkit/controls/navigation.h"
#include "toolkit/core/loop/application.h"
#include "toolkit/core/view/compositor.h"
#include "toolkit/core/view/pointer_icon.h"

namespace toolkit {
namespace {

constexpr Frame kControlFrame{
    .fill = gfx::kTransparent, .border = gfx::kTransparent, .corner_radius = 0, .inset = 3};
constexpr CAnimation::Timing kScrollTiming{.duration_ms = 100, .easing = EaseInCubic};

// How far content has to move for `child` to lie `margin` inside an edge of `viewport`.
int DistanceToEdge(Extent child, Extent viewport, int margin, ScrollEdge edge) {
  return edge == ScrollEdge::Start ? viewport.start + margin - child.start
                                   : viewport.end - margin - child.end;
}

// Where content may stand along an axis of the view that clips it: between its end at that view's
// far edge and its start at the near one, as a drag or a fling leaves it. The margin that a scroll
// keeps by a child does not take the content past its own ends.
int WithinScrollRange(const CView& content, Orientation axis, int position) {
  const CView* clip = content.GetParent();
  if (!clip) return position;
  const int room = axis == Orientation::Vertical ? clip->GetHeight() - content.GetHeight()
                                                 : clip->GetWidth() - content.GetWidth();
  return std::clamp(position, std::min(room, 0), 0);
}

// A foreground colour alone is no reason to give a view a bitmap.
void SetForegroundOnly(CView& view, gfx::Color color) {
  const bool had_content = view.HasContent();
  view.SetForegroundColor(color);
  view.SetHasContent(had_content);
}

void SetPointerShape(PointerShape shape) {
  if (const CView* pointer = GetCompositor().pointer_view()) {
    if (auto* icon = static_cast<CPointerIcon*>(pointer->GetDelegate())) icon->SetShape(shape);
  }
}

}  // namespace

CControlBase::CControlBase(CView& parent)
    : CWidget(parent, kControlFrame, {0, 0}),
      scroll_animation_(*this, kScrollTiming, kScrollAnimation) {
  view().SetFrameFill(false);
  view().SetFrameBorder(false);
  view().SetHitTestable(true);
  parent.NotifyChildAdded(view());
}

CControlBase::~CControlBase() {
  if (hovered_) SetPointerShape(PointerShape::Normal);
  if (value_kind_ == ValueKind::Password) value_.Wipe();
}

CControlBase* CControlBase::Of(const CView* view) {
  return view && view->GetDelegate() ? view->GetDelegate()->AsControl() : nullptr;
}

void CControlBase::ApplyAttributes(AttributeList attributes) {
  style_.font_key.reset();
  style_.image.normal.file.reset();
  style_.image.focused.file.reset();
  style_.image.hovered.file.reset();
  style_.image.hovered_focused.file.reset();

  // The view holds the image named last; a subclass decides whether it is drawn. Those named
  // before it are loaded when a look shows them.
  const ImageSource* last_image = nullptr;
  for (const Attribute& attribute : attributes) {
    style_.Apply(attribute);
    ApplyToView(attribute);
    if (const ImageSource* image = style_.ImageOf(attribute.id()); image && image->IsSet()) {
      last_image = image;
    }
  }
  if (last_image) last_image->LoadInto(view());
}

void CControlBase::ApplyToView(const Attribute& attribute) {
  CView& own = view();
  switch (attribute.id()) {
    case Attr::X: return own.SetX(attribute.number());
    case Attr::Y: return own.SetY(attribute.number());
    case Attr::Width: return own.SetWidth(attribute.number());
    case Attr::Height: return own.SetHeight(attribute.number());
    case Attr::TextColor: return SetForegroundOnly(own, attribute.color());
    case Attr::Background: return ChangeBackground(own, attribute.color());
    case Attr::Opacity: return own.SetOpacity(attribute.as<uint8_t>());
    case Attr::FitHeight: return own.SetFitHeight(attribute.flag());
    case Attr::FitWidth: return own.SetFitWidth(attribute.flag());
    case Attr::FitBoth: return own.SetFitBoth(attribute.flag());
    case Attr::Focusable: return own.SetFocusable(attribute.flag());
    case Attr::MarkLinkEnd: return own.SetLinkMarkEnabled(attribute.flag());
    case Attr::FrameFill: return own.SetFrameFill(attribute.flag());
    case Attr::FrameBorder: return own.SetFrameBorder(attribute.flag());
    case Attr::Glow: return own.SetGlow(attribute.flag());
    case Attr::PassKeysToNext: return own.SetPassKeysToNext(attribute.flag());
    case Attr::MarginX:
      own.SetMarginX(attribute.number());
      inner_view().SetMarginX(attribute.number());
      return SetContentInset({attribute.number(), content_inset().y});
    case Attr::MarginY:
      own.SetMarginY(attribute.number());
      inner_view().SetMarginY(attribute.number());
      return SetContentInset({content_inset().x, attribute.number()});
    default: return;
  }
}

void CControlBase::SetData(Value value) {
  if (value_kind_ == ValueKind::Password) value_.Wipe();
  value_ = std::move(value);
}

void CControlBase::SetState(ControlState state) {
  state_ = state;
  // A control that is not active ignores the pointer leaving it.
  if (!IsActive() && std::exchange(hovered_, false)) SetPointerShape(PointerShape::Normal);
  const bool visible = state != ControlState::Hidden;
  if (view().IsVisible() != visible) view().SetVisible(visible);
  view().SetEnabled(IsActive());
}

void CControlBase::RegisterFocusable() {
  if (view().IsFocusable()) GetApplication().BroadcastAddFocusable(&view(), IsActive());
}

Look CControlBase::GetLook() const {
  if (state_ == ControlState::Disabled) return Look::Disabled;
  if (hovered_) return focused_ ? Look::HoveredFocused : Look::Hovered;
  return focused_ ? Look::Focused : Look::Normal;
}

void CControlBase::UpdateAppearance() {
  const Look look = GetLook();
  ChangeFrameColors(style_.border[look], style_.fill[look]);
}

void CControlBase::ChangeFrameColors(gfx::Color border, gfx::Color fill) {
  const auto change = [this](gfx::Color& shown, gfx::Color color) {
    if (color == 0 || color == shown) return;
    shown = color;
    view().MarkDirty();
  };
  change(frame().border, border);
  change(frame().fill, fill);
}

void CControlBase::AdoptViewBackground() {
  if (style_.background.normal == 0) style_.background.normal = view().GetBackgroundColor();
}

bool CControlBase::KeyPress(KeyAction action) {
  const auto code = NavigationCodeOf(action);
  if (code) view().NotifyAncestor(*code);
  return code.has_value();
}

void CControlBase::PointerEnter(const PointerEvent&) {
  if (hovered_) return;
  hovered_ = true;
  view().NotifyAncestor(NotifyCode::PointerEntered);
  if (ReportsUserActions()) SetPointerShape(PointerShape::OverControl);
}

void CControlBase::PointerLeave(const PointerEvent&) {
  hovered_ = false;
  view().NotifyAncestor(NotifyCode::PointerLeft);
  if (ReportsUserActions()) SetPointerShape(PointerShape::Normal);
}

bool CControlBase::BeginHover(const PointerEvent& event) {
  if (!IsActive() || hovered_) return false;
  CControlBase::PointerEnter(event);
  UpdateAppearance();
  return true;
}

bool CControlBase::EndHover(const PointerEvent& event) {
  if (!IsActive()) return false;
  CControlBase::PointerLeave(event);
  UpdateAppearance();
  return true;
}

void CControlBase::FocusGained() {
  focused_ = true;
  LastFocusedView() = &view();
  view().NotifyAncestor(NotifyCode::FocusEntered);
}

void CControlBase::FocusLost() {
  focused_ = false;
  view().NotifyAncestor(NotifyCode::FocusLeft);
}

void CControlBase::Notify(NotifyCode code) {
  if (code == NotifyCode::ShowFocused || code == NotifyCode::FocusEntered ||
      code == NotifyCode::FocusLeft) {
    view().NotifyAncestor(code);
  }
}

void CControlBase::LinkFocus() {
  view().SetFocusLink(LastFocusedView());
  LastFocusedView() = &view();
  view().NotifyAncestor(NotifyCode::FocusEntered);
}

const KeyRecord& CControlBase::GetKeyData() { return GetApplication().current_key(); }

void CControlBase::MoveInFocusOrder(std::span<CView* const> views) {
  GetFocusManager().ReorderRun(views);
}

void CControlBase::InsertIntoFocusOrder(CView* after, std::span<CView* const> views) {
  GetFocusManager().InsertRunAfter(after, views);
}

void CControlBase::RemoveFromFocusOrder(CView* after, std::span<CView* const> views) {
  GetFocusManager().RemoveRun(after, views);
}

void CControlBase::Report(const ActionEvent& event) const {
  if (!callback_) return;
  // A copy, since the call may replace the callback or free the control.
  const ActionCallback callback = callback_;
  callback(action_id_, event);
}

bool CControlBase::ReportsUserActions() const {
  return callback_ && action_id_ && view().IsFocusable();
}

void CControlBase::ReportUserAction(const ActionEvent& event) const {
  if (ReportsUserActions()) Report(event);
}

void CControlBase::AnimateScrollTo(CView& content, const CView& child, const CView& viewport,
                                   int margin, Orientation axis, ScrollEdge edge) {
  if (axis == Orientation::None) return;
  scrolled_view_ = &content;
  scroll_from_ = scroll_to_ = {content.GetX(), content.GetY()};
  int& along = axis == Orientation::Vertical ? scroll_to_.y : scroll_to_.x;
  along = WithinScrollRange(content, axis,
                            along + DistanceToEdge(ScreenExtent(child, axis),
                                                   ScreenExtent(viewport, axis), margin, edge));
  scroll_animation_.Start();
}

void CControlBase::ScrollTo(CView& content, const CView& child, const CView& viewport, int margin,
                            ScrollEdge edge) {
  StopScrolling();
  constexpr Orientation kAxis = Orientation::Vertical;
  content.SetY(WithinScrollRange(
      content, kAxis,
      content.GetY() +
          DistanceToEdge(ScreenExtent(child, kAxis), ScreenExtent(viewport, kAxis), margin, edge)));
}

void CControlBase::AnimationProgress(uint32_t, double eased) {
  if (!scrolled_view_) return;
  scrolled_view_->SetPosition(Interpolate(scroll_from_.x, scroll_to_.x, eased),
                              Interpolate(scroll_from_.y, scroll_to_.y, eased));
}

}  // namespace toolkit
