/*
 * Holds a dragged point of the fan curve to its neighbours, and converts between screen pixels,
 * graph pixels, degrees and percent. ChildAdded puts listeners on a point's x and y; both lead to
 * Moved, which lets only drags through, corrects the position with ConstrainX or ConstrainY and
 * then shows the tooltip. Neighbours are found by index in points_, so children must be added from
 * left to right along the curve.
 */
#include "frontend/tools/fan_point_policy.h"

#include <algorithm>

#include "engine/strings/hii_strings.h"
#include "frontend/elements/tooltip.h"
#include "frontend/tools/fan_model.h"
#include "platform/format.h"
#include "platform/graphics/geometry.h"
#include "resources/string_id.h"
#include "toolkit/controls/control_base.h"
#include "toolkit/core/view/frame_buffer.h"

namespace frontend {
namespace {

using toolkit::CView;

constexpr float kGraphWidth = kFanGraphWidth;
constexpr float kGraphHeight = kFanGraphHeight;
// Between two inner points, in degrees.
constexpr uint32_t kGap = 5;

int Right(const CView& point) { return point.GetX() + point.GetWidth(); }

bool IsDragged(const CView& point) {
  toolkit::CControlBase* control = toolkit::CControlBase::Of(&point);
  return control && control->drag_tracker().IsDragging();
}

}  // namespace

int CFanPointPolicy::ScreenX(uint32_t graph_x) {
  return gfx::Round(static_cast<float>(graph_x) * toolkit::GuiScaleX());
}

int CFanPointPolicy::ScreenY(uint32_t graph_y) {
  return gfx::Round(static_cast<float>(graph_y) * toolkit::GuiScaleY());
}

uint32_t CFanPointPolicy::GraphX(int screen_x) {
  return static_cast<uint32_t>(
      gfx::Round(static_cast<float>(std::max(screen_x, 0)) / toolkit::GuiScaleX()));
}

uint32_t CFanPointPolicy::GraphY(int screen_y) {
  return static_cast<uint32_t>(
      gfx::Round(static_cast<float>(std::max(screen_y, 0)) / toolkit::GuiScaleY()));
}

uint32_t CFanPointPolicy::TemperatureAt(int x) {
  // At scale 1 a degree is 4.95 pixels wide: x = 99 gives 99 * 100 / 495 = 20, and PositionOf(20)
  // gives 99 again.
  const float graph_x = static_cast<float>(std::max(x, 0)) / toolkit::GuiScaleX();
  return static_cast<uint32_t>(gfx::Round(graph_x * 100 / kGraphWidth));
}

int CFanPointPolicy::PositionOf(uint32_t temperature) {
  return gfx::Round(static_cast<float>(temperature) * kGraphWidth / 100 * toolkit::GuiScaleX());
}

uint32_t CFanPointPolicy::PercentAt(int y) {
  // Screen y grows downwards while duty grows upwards: at scale 1, y = 123 leaves a rise of 123
  // out of 246, so 50%. Below the graph the result is 0.
  const float graph_y = static_cast<float>(y) / toolkit::GuiScaleY();
  const float rise = std::max(kGraphHeight - graph_y, 0.0f);
  return static_cast<uint32_t>(gfx::Round(rise * 100 / kGraphHeight));
}

void CFanPointPolicy::ChildAdded(CView& view, CView& child) {
  owner_ = &view;
  child.SetHitTestable(true);
  child.SetNoParentRefit(true);
  if (toolkit::CControlBase* control = toolkit::CControlBase::Of(&child))
    control->SetDraggable(true);
  // The weak references make a change that arrives after the policy or the point has gone do
  // nothing.
  child.AddListener(toolkit::ViewChange::X,
                    [policy = toolkit::WeakRef{this}, point = toolkit::WeakRef{&child}] {
                      if (policy && point) policy->Moved(*point, true);
                    });
  child.AddListener(toolkit::ViewChange::Y,
                    [policy = toolkit::WeakRef{this}, point = toolkit::WeakRef{&child}] {
                      if (policy && point) policy->Moved(*point, false);
                    });
  // A child beyond the limit gets no index: IndexOf returns points_.size() for it, and both
  // constraints leave it alone.
  if (points_.size() < kMaxPoints) points_.push_back(&child);
  child.SetVisible(false);
}

void CFanPointPolicy::ChildRemoved(CView&, CView& child) {
  std::erase(points_, &child);
  child.SetNoParentRefit(false);
  if (toolkit::CControlBase* control = toolkit::CControlBase::Of(&child)) {
    control->drag_tracker().Stop();
    control->SetDraggable(false);
    child.SetHitTestable(control->IsResizable() || control->HasKineticScrolling());
  }
}

size_t CFanPointPolicy::IndexOf(const CView& point) const {
  return static_cast<size_t>(std::ranges::find(points_, &point) - points_.begin());
}

// Only the user's drags are held to the rules: the screen places points where it likes.
void CFanPointPolicy::Moved(CView& point, bool horizontal) {
  // Without constraining_, correcting the dragged point would lead back here through its own
  // listener. The owner_ test also covers ConstrainY, which reads the owner's height.
  if (!enabled_ || !owner_ || constraining_ || !IsDragged(point)) return;
  constraining_ = true;
  if (horizontal) {
    ConstrainX(point);
  } else {
    ConstrainY(point);
  }
  constraining_ = false;
  if (CView* ancestor = point.GetDelegateAncestor()) ancestor->MarkDirty();
  ShowTooltip(point);
}

// The two end points are not held horizontally. On their outer side, the first and last inner
// points may go as far as the end point's x; elsewhere a point that touches its neighbour jumps to
// 5 degrees from it. With the left neighbour at 40 degrees and its right edge at 42, a drag to 42
// or less gives 45.
void CFanPointPolicy::ConstrainX(CView& point) {
  const size_t i = IndexOf(point);
  if (i == 0 || i + 1 >= points_.size() || !point.IsVisible()) return;
  const CView& left = *points_[i - 1];
  const CView& right = *points_[i + 1];
  const auto temp = TemperatureAt;
  std::optional<uint32_t> temperature;
  const bool left_end = i == 1;
  const bool right_end = i + 2 == points_.size();
  if (left_end && point.GetX() < left.GetX()) {
    temperature = temp(left.GetX());
  } else if (!left_end && temp(point.GetX()) <= temp(Right(left))) {
    temperature = temp(left.GetX()) + kGap;
  } else if (right_end && right.GetX() < point.GetX()) {
    temperature = temp(right.GetX());
  } else if (!right_end && temp(right.GetX()) <= temp(Right(point))) {
    temperature = temp(right.GetX()) - kGap;
  }
  if (temperature) point.SetX(PositionOf(*temperature));
}

void CFanPointPolicy::ConstrainY(CView& point) {
  const size_t i = IndexOf(point);
  if (i >= points_.size()) return;
  const int lowest = std::max(owner_->GetHeight() - point.GetHeight(), 0);
  int y = std::clamp(point.GetY(), 0, lowest);
  if (i > 0) {
    const CView& first = *points_.front();
    // Hidden end points are not pushed, so they act as limits: the dragged point may not sink
    // below the first or rise above the last.
    if (!first.IsVisible() && first.GetY() < y) y = first.GetY();
    PushPointsDown(i, y);
  }
  if (i + 1 < points_.size()) {
    const CView& last = *points_.back();
    if (!last.IsVisible() && y < last.GetY()) y = last.GetY();
    PushPointsUp(i + 1, y);
  }
  if (y != point.GetY()) point.SetY(y);
}

// Keeps the curve from falling: with points at y = 200, 150 and 100, dragging the third to 180
// moves the second to 180 and leaves the first at 200. The loop stops there, as earlier points are
// expected to be no higher.
void CFanPointPolicy::PushPointsDown(size_t index, int y) {
  for (size_t i = index; i-- > 0;) {
    CView& point = *points_[i];
    if (!point.IsVisible() || point.GetY() >= y) return;
    point.SetY(y);
  }
}

void CFanPointPolicy::PushPointsUp(size_t index, int y) {
  for (size_t i = index; i < points_.size(); ++i) {
    CView& point = *points_[i];
    if (!point.IsVisible() || point.GetY() <= y) return;
    point.SetY(y);
  }
}

void CFanPointPolicy::ShowTooltip(const CView& point) const {
  frontend::ShowTooltip(Format(engine::GetHiiString(StringId::FanPointTooltip),
                               TemperatureAt(point.GetX()), PercentAt(point.GetY())));
}

}  // namespace frontend
