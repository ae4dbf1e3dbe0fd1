/*
 * Moves the focus among a page's children by the rules of its navigation mode, reports leftover
 * keys, and slides or fades the page. Navigation notifications from a child go through Notify to
 * Navigate, which drops them, steps the focus or passes them up. Keys that arrive in KeyPress walk
 * the whole focus order instead, and are reported only if that does not take them. A running slide
 * holds the shared row_refresh_enabled flag off, and AnimationFinished or the destructor must turn
 * it back on.
 */
#include "toolkit/controls/containers/page_container.h"

#include "toolkit/controls/shared_state.h"
#include "toolkit/core/desktop.h"
#include "toolkit/core/loop/application.h"

namespace toolkit {
namespace {

constexpr CAnimation::Timing kSlideTiming{.duration_ms = 400, .easing = EaseInCubic};

// What a page does with an arrow or Tab.
enum class Move : uint8_t {
  Drop,
  PassUp,
  Circle,         // Steps through the children and wraps at the ends.
  StepOrPassUp,   // Steps, and passes the key up at the ends.
  TopCircle,      // Circle on a top page; elsewhere StepOrPassUp.
  TopCircleOnly,  // Circle on a top page; elsewhere it steps, and stops at the ends.
};

struct NavigationRules {
  Move up;
  Move down;
  Move sideways;
  Move tab;
  bool marks_link;

  Move Of(KeyAction action) const {
    switch (action) {
      case KeyAction::Up: return up;
      case KeyAction::Down: return down;
      case KeyAction::Left:
      case KeyAction::Right: return sideways;
      case KeyAction::Tab: return tab;
      default: return Move::Drop;
    }
  }
};

// Tabbed is the one mode that keeps Tab for itself and circles with it; the others pass it up. A
// value without a case gets the Tabbed rules, although navigation_ starts out as Linear.
constexpr NavigationRules RulesOf(PageNavigation navigation) {
  using enum Move;
  switch (navigation) {
    case PageNavigation::Circular: return {Circle, Circle, Circle, PassUp, true};
    case PageNavigation::Linear: return {TopCircle, TopCircle, TopCircle, PassUp, true};
    case PageNavigation::RowExitDown: return {Drop, PassUp, Circle, PassUp, true};
    case PageNavigation::RowExitUp: return {PassUp, Drop, Circle, PassUp, true};
    case PageNavigation::RowExitBoth: return {PassUp, PassUp, Circle, PassUp, true};
    case PageNavigation::RowClosed: return {Drop, Drop, TopCircleOnly, PassUp, true};
    case PageNavigation::PassThrough: return {PassUp, PassUp, PassUp, PassUp, false};
    case PageNavigation::Tabbed:
    default: return {Drop, Drop, StepOrPassUp, Circle, false};
  }
}

}  // namespace

CPageContainer::CPageContainer(CView& parent)
    : CControlBase(parent), slide_(*this, kSlideTiming, kSlideAnimation) {
  SetClassId(kClassId);
  view().SetHasContent(false);
}

CPageContainer::~CPageContainer() {
  // A page destroyed in mid-slide does not reach AnimationFinished, and the shared flag would stay
  // off.
  if (IsSliding()) SharedState().row_refresh_enabled = true;
}

void CPageContainer::ApplyAttributes(AttributeList attributes) {
  CControlBase::ApplyAttributes(attributes);
  for (const Attribute& attribute : attributes) {
    switch (attribute.id()) {
      case Attr::Navigation: navigation_ = attribute.as<PageNavigation>(); break;
      case Attr::RefreshPeriod: SetRefreshPeriod(attribute.number()); break;
      case Attr::ClipChildren: view().SetClipChildren(true); break;
      default: break;
    }
  }
}

void CPageContainer::SetRefreshPeriod(int ticks) {
  // A new period replaces the old one, and 0 or less leaves the timer stopped.
  refresh_timer_.Stop();
  if (ticks > 0) refresh_timer_.Start(ticks, [this] { RefreshTick(); });
}

void CPageContainer::RefreshTick() { Report({ControlEvent::Refresh}); }

// ---- Sliding ----

void CPageContainer::StartSlide() {
  // Recorded on the first slide only, so that a restart in mid-slide does not take the shifted
  // position for home. Later slides end at this same place.
  if (!home_) home_ = {view().GetX(), view().GetY()};
  if (fade_out_) view().SetVisible(true);
  slide_.Start();
  AnimationProgress(kSlideAnimation, 0);  // Or the next repaint would still show it at home.
  SharedState().row_refresh_enabled = false;
}

void CPageContainer::FinishSlide() {
  if (!IsSliding()) return;
  slide_.Stop();
  AnimationFinished(kSlideAnimation);
}

void CPageContainer::AnimationProgress(uint32_t id, double eased) {
  if (id != kSlideAnimation) return CControlBase::AnimationProgress(id, eased);
  // A slide passes 0 here and so stays opaque, which also undoes what an interrupted fade has
  // left.
  view().SetOpacity(static_cast<uint8_t>(Interpolate(gfx::kOpaque, 0, fade_out_ ? eased : 0)));
  if (fade_out_) return;
  // With home at x 100 and a width of 300, x runs from 400 through 250 at an eased value of 0.5 to
  // 100.
  view().SetPosition(Interpolate(home_->x + view().GetWidth(), home_->x, eased), home_->y);
}

void CPageContainer::AnimationFinished(uint32_t id) {
  if (id != kSlideAnimation) return;
  // Clearing the flag makes the next StartSlide slide in again. The page is hidden before its
  // opacity returns, or it could show up once more in full.
  if (std::exchange(fade_out_, false)) {
    view().SetVisible(false);
    view().SetOpacity(gfx::kOpaque);
  }
  view().SetPosition(home_->x, home_->y);
  SharedState().row_refresh_enabled = true;
}

// ---- Keys that no control took ----

bool CPageContainer::KeyPress(KeyAction action) {
  if (MoveInWholeOrder(action)) return true;
  // The handler of the report answers through this pointer: anything but 0 left here marks the key
  // as taken.
  char16_t handled = 0;
  Report({.code = EventOfKey(action), .key = &handled});
  return handled != 0;
}

bool CPageContainer::MoveInWholeOrder(KeyAction action) {
  const auto focus = [](FocusQuery query, FocusQuery fallback) {
    // The fallback makes the walk wrap: when Next finds nothing that takes the focus, First is
    // tried.
    return MoveFocusTo(QueryFocusOrder(query)) || MoveFocusTo(QueryFocusOrder(fallback));
  };
  switch (action) {
    case KeyAction::Left:
    case KeyAction::Up: return focus(FocusQuery::Previous, FocusQuery::Last);
    case KeyAction::Right:
    case KeyAction::Down:
    case KeyAction::Tab: return focus(FocusQuery::Next, FocusQuery::First);
    case KeyAction::Home: GetApplication().BroadcastFocusFirst(); return true;
    case KeyAction::End: return FocusLastView();
    default: return false;
  }
}

bool CPageContainer::FocusLastView() {
  const WeakRef<CView> last = QueryFocusOrder(FocusQuery::LastEnabled);
  if (!MoveFocusTo(last)) return false;
  // A list around it scrolls to its end. This page is not asked, as it would only start over.
  WeakRef<CView> above = last ? last->GetParent() : nullptr;
  // The reference is weak because OnKey may destroy the view it is called on; the walk then ends.
  while (above && above != &view() && !above->OnKey(KeyAction::End)) {
    if (above) above = above->GetParent();
  }
  return true;
}

// ---- Navigation among the children ----

void CPageContainer::Notify(NotifyCode code) {
  if (!view().GetParent()) return;
  if (const auto key = NavigationKeyOf(code)) {
    Navigate(code, *key);
  } else if (code == NotifyCode::FocusEntered) {
    LinkFocus();
    if (RulesOf(navigation_).marks_link) view().UpdateLinkMark();
  } else if (code == NotifyCode::DropDownClosed) {
    view().Invalidate();
    view().NotifyAncestor(code);
  }
}

void CPageContainer::Navigate(NotifyCode code, KeyAction action) {
  const Move move = RulesOf(navigation_).Of(action);
  if (move == Move::Drop) return;
  if (move == Move::PassUp) return view().NotifyAncestor(code);

  // TopCircle and TopCircleOnly wrap just on a top page. At the last child of a nested page,
  // TopCircle passes the key up, while TopCircleOnly leaves the focus where it is. If a wrapping
  // step finds no child to focus, the key ends here.
  const bool wrap = move == Move::Circle || (move != Move::StepOrPassUp && IsTopPage());
  if (StepFocus(DirectionOf(action).value_or(Direction::Forward), wrap)) return;
  if (!wrap && move != Move::TopCircleOnly) view().NotifyAncestor(code);
}

bool CPageContainer::StepFocus(Direction direction, bool wrap) {
  CView* target = FindFocusableBesideLink(view(), direction);
  if (!target && wrap) target = FindFocusableChild(view(), direction);
  return MoveFocusTo(target);
}

bool CPageContainer::IsTopPage() const {
  return view().GetDelegateAncestor() == &GetDesktop().content_view();
}

}  // namespace toolkit
