// CView's position and size, and what follows from them: layout, alignment and hit testing.
#include <algorithm>

#include "toolkit/core/loop/application.h"
#include "toolkit/core/loop/listener.h"
#include "toolkit/core/view/bitmap_cache.h"
#include "toolkit/core/view/compositor.h"
#include "toolkit/core/view/layout_manager.h"
#include "toolkit/core/view/view.h"
#include "toolkit/core/view/view_delegate.h"

namespace toolkit {
namespace {

// A layout whose children never come to rest must not hang the setup.
constexpr int kMaxLayoutPasses = 16;

// Where `alignment` puts something along one axis of its parent; `position` when nowhere.
int Align(Alignment alignment, int position, int length, int margin, std::optional<int> room) {
  if (alignment == Alignment::Start) return margin;
  if (alignment == Alignment::Center && room) return (*room - length) / 2;
  if (alignment == Alignment::End && room) return *room - margin - length;
  return position;
}

// How far the span [start, end) must move to lie inside [low, high).
int ShiftInto(int start, int end, int low, int high) {
  if (start < low) return low - start;
  return end > high ? high - end : 0;
}

}  // namespace

void CView::SetX(int x) { Move({x, position_.y}, ViewChange::X); }

void CView::SetY(int y) { Move({position_.x, y}, ViewChange::Y); }

void CView::SetPosition(int x, int y) { Move({x, y}, ViewChange::X | ViewChange::Y); }

void CView::SetOrigin(CView* origin) {
  origin_ = origin;
  MarkDirty();
  SetPosition(position_.x, position_.y);
}

void CView::Move(gfx::IntPoint position, ViewChange axes) {
  const bool changed = std::exchange(position_, position) != position;
  if (!UpdateScreenPosition()) Invalidate();

  NotifyListeners(axes);
  if (delegate_ && HasFlag(axes, ViewChange::X)) delegate_->MovedX();
  if (delegate_ && HasFlag(axes, ViewChange::Y)) delegate_->MovedY();
  if (changed && parent_) parent_->ChildGeometryChanged(!no_parent_refit_);
}

// False when the view itself stays where it is on the screen.
bool CView::UpdateScreenPosition() {
  if (ComputeScreenPosition() == screen_) {
    // Only children that follow some other origin can have been left behind.
    if (child_origin_) {
      for (CView& child : Children()) child.UpdateScreenPosition();
    }
    return false;
  }
  InvalidateSubtree();
  PlaceSubtree();
  InvalidateSubtree();
  return true;
}

void CView::PlaceSubtree() {
  const bool was_off_screen = LiesOffScreen();
  screen_ = ComputeScreenPosition();
  // The render pass frees the caches of what has left the screen and draws what has come back.
  const bool off_screen = LiesOffScreen();
  if (off_screen != was_off_screen || (dirty_ && has_content_ && !off_screen)) {
    GetApplication().RequestRepaint(RepaintKind::Full);
  }
  for (CView& child : Children()) child.PlaceSubtree();
}

gfx::IntPoint CView::ComputeScreenPosition() const {
  if (!origin_) return position_;
  return {origin_->screen_.x + position_.x, origin_->screen_.y + position_.y};
}

void CView::SetWidth(int width) {
  Resize(width_, width, ViewChange::Width, &CViewDelegate::WidthChanged);
}

void CView::SetHeight(int height) {
  Resize(height_, height, ViewChange::Height, &CViewDelegate::HeightChanged);
}

void CView::SetSize(int width, int height) {
  SetWidth(width);
  SetHeight(height);
}

void CView::Resize(int& side, int length, ViewChange change, void (CViewDelegate::*resized)()) {
  const bool changed = side != length;
  if (changed) {
    SetCompositing(side, length);
    cache_.reset();
    InvalidateFlattened();
  }
  RunLayout();
  if (parent_) parent_->Relayout();
  ApplyAlignment();
  MarkDirty();

  NotifyListeners(change);
  if (delegate_) (*delegate_.*resized)();
  if (changed && parent_) parent_->ChildGeometryChanged(!no_parent_refit_);
  if (keep_inside_) KeepInsideClip();
}

CView* CView::HitTest(int x, int y, HitMode mode) {
  if (!visible_) return nullptr;
  const bool inside = ContainsPoint(x, y);
  if (clip_children_ && !inside) return nullptr;
  for (CView* child = last_child_; child; child = child->previous_sibling_) {
    CView* hit = child->HitTest(x, y, mode);
    if (hit && (mode == HitMode::Any || hit->hit_testable_)) return hit;
  }
  return inside ? this : nullptr;
}

bool CView::IsOnScreen() const { return GetBounds().Intersects(GetCompositor().screen_rect()); }

CLayoutManager* CView::SetLayout(Ref<CLayoutManager> layout) {
  if (layout) {
    layout_ = std::move(layout);
    RunLayout();
  }
  return layout_.get();
}

void CView::Relayout() {
  RunLayout();
  NotifyListeners(ViewChange::Y | ViewChange::Changed);
}

// Every child that a layout moves asks for the layout again. Those requests are gathered into one
// further pass, which keeps a list of n rows at 2n steps instead of n squared.
void CView::RunLayout() {
  if (!layout_) return;
  layout_requested_ = true;
  if (laying_out_ || layout_holds_ > 0) return;

  const ScopedValue laying_out{laying_out_, true};
  const Ref<CLayoutManager> layout = layout_;
  for (int pass = 0; pass < kMaxLayoutPasses && std::exchange(layout_requested_, false); ++pass) {
    layout->Layout(*this);
  }
}

void CLayoutManager::ChildAdded(CView& view, CView&) { view.RunLayout(); }

void CLayoutManager::ChildRemoved(CView& view, CView&) { view.RunLayout(); }

void CView::ChildGeometryChanged(bool relayout) {
  if (layout_holds_ > 0) {
    refit_requested_ = true;
    relayout_requested_ = relayout_requested_ || relayout;
    return;
  }
  FitToChildren();
  if (relayout) Relayout();
}

void CView::ReleaseLayout() {
  if (--layout_holds_ > 0) return;
  if (std::exchange(refit_requested_, false)) FitToChildren();
  if (std::exchange(relayout_requested_, false) || layout_requested_) Relayout();
  // Those that follow the view hear of it now, while the containers above it may still be held:
  // a row that takes its content's height does so before its list places the rows.
  if (listeners_.empty()) return;
  std::vector<Ref<CListener>> posted;
  for (const Subscription& entry : listeners_) posted.push_back(entry.listener);
  for (const Ref<CListener>& listener : posted) listener->InvokeIfPosted();
}

void CView::SetHAlign(Alignment alignment) {
  h_align_ = alignment;
  ApplyAlignment();
  MarkDirty();
}

void CView::SetVAlign(Alignment alignment) {
  v_align_ = alignment;
  ApplyAlignment();
  MarkDirty();
}

void CView::ApplyAlignment() {
  const auto room = [&](int CView::* side) {
    return parent_ ? std::optional{parent_->*side} : std::nullopt;
  };
  const int x = Align(h_align_, position_.x, width_, margin_.x, room(&CView::width_));
  if (x != position_.x) SetX(x);
  const int y = Align(v_align_, position_.y, height_, margin_.y, room(&CView::height_));
  if (y != position_.y) SetY(y);
  for (CView& child : Children()) child.ApplyAlignment();
}

void CView::FitToChildren() {
  const auto reach = [&](int gfx::IntPoint::* axis, int CView::* side) {
    int end = 0;
    for (const CView& child : Children()) {
      if (child.visible_) end = std::max(end, child.position_.*axis + child.*side);
    }
    return end;
  };
  if (fit_both_ || fit_width_) {
    const int right = reach(&gfx::IntPoint::x, &CView::width_);
    if (right != width_) SetWidth(right + fit_extra1_ + fit_extra2_);
  }
  if (fit_both_ || fit_height_) {
    const int bottom = reach(&gfx::IntPoint::y, &CView::height_);
    if (bottom + fit_extra_height_ != height_) SetHeight(bottom + fit_extra_height_);
  }
}

void CView::KeepInsideClip() {
  const CView* ancestor = GetClipAncestor();
  if (!ancestor) return;
  const gfx::IntRect clip = ancestor->GetBounds();
  const gfx::IntRect own = GetBounds();
  if (clip.Contains(own)) return;
  SetPosition(position_.x + ShiftInto(own.left, own.right, clip.left, clip.right),
              position_.y + ShiftInto(own.top, own.bottom, clip.top, clip.bottom));
}

CView* CView::GetClipAncestor() const {
  for (CView* ancestor = parent_; ancestor; ancestor = ancestor->parent_) {
    if (ancestor->clip_children_) return ancestor;
  }
  return GetCompositor().root_view();
}

}  // namespace toolkit
