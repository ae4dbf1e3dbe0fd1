#include "frontend/tools/fan_curve_container.h"

#include <array>

#include "frontend/elements/tooltip.h"
#include "frontend/tools/fan_point_policy.h"
#include "platform/graphics/canvas.h"
#include "toolkit/controls/layouts/order_keeping_layout.h"
#include "toolkit/core/view/frame_buffer.h"

namespace frontend {
namespace {

constexpr uint32_t kPresetColor = 0xFF1CECFE;
constexpr uint32_t kSavedColor = 0xFFCCCCCC;
constexpr uint32_t kLiveColor = 0xFFFF0000;
constexpr float kStrokeWidth = 2;

}  // namespace

CFanCurveContainer::CFanCurveContainer(toolkit::CView& parent)
    : CControlBase(parent),
      content_view_(toolkit::CView::Create(inner_view())),
      policy_(toolkit::InstallLayout<CFanPointPolicy>(content_view_)) {}

void CFanCurveContainer::WidthChanged() {
  CControlBase::WidthChanged();
  content_view_.SetWidth(inner_view().GetWidth());
}

void CFanCurveContainer::HeightChanged() {
  CControlBase::HeightChanged();
  content_view_.SetHeight(inner_view().GetHeight());
}

void CFanCurveContainer::Notify(toolkit::NotifyCode code) { view().NotifyAncestor(code); }

void CFanCurveContainer::SetRecord(const FanRecord& pixels) {
  record_ = pixels;
  fan_off_ = pixels.fan_off != 0;
  control_type_ = std::to_underlying(pixels.curve_kind);
  view().MarkDirty();
}

void CFanCurveContainer::SetMode(FanMode mode) {
  mode_ = mode;
  const bool manual = mode == FanMode::Manual;
  const auto points = policy_.points();
  for (size_t i = 0; i < points.size(); ++i) {
    points[i]->SetVisible(manual && i > 0 && i + 1 < points.size());
  }
  policy_.SetEnabled(manual);
  view().MarkDirty();
}

size_t CFanCurveContainer::point_count() const { return policy_.points().size(); }

FanProfile CFanCurveContainer::GetPoints() const {
  FanProfile points{};
  const auto views = policy_.points();
  for (size_t i = 0; i < std::min(views.size(), kFanPoints); ++i) {
    points.temperature[i] = CFanPointPolicy::GraphX(views[i]->GetX());
    points.duty[i] = CFanPointPolicy::GraphY(views[i]->GetY());
  }
  return points;
}

void CFanCurveContainer::SavePoints() {
  record_.manual() = GetPoints();
  record_.fan_off = fan_off_;
  record_.curve_kind = static_cast<FanCurveKind>(control_type_);
  if (mode_ == FanMode::Manual) changed_ = false;
  view().MarkDirty();
}

void CFanCurveContainer::PlacePoints(const FanProfile& pixels) {
  const auto views = policy_.points();
  for (size_t i = 0; i < std::min(views.size(), kFanPoints); ++i) {
    views[i]->SetX(CFanPointPolicy::ScreenX(pixels.temperature[i]));
    views[i]->SetY(CFanPointPolicy::ScreenY(pixels.duty[i]));
  }
  view().MarkDirty();
}

void CFanCurveContainer::RestorePoints() {
  if (mode_ != FanMode::Manual) return;
  PlacePoints(record_.manual());
  SavePoints();
}

void CFanCurveContainer::PointerUp(const toolkit::PointerEvent& event) {
  CControlBase::PointerUp(event);
  if (toolkit::CView* ancestor = view().GetDelegateAncestor()) ancestor->MarkDirty();
  view().MarkDirty();
  HideTooltip();
  changed_ = true;
  Report({.code = toolkit::ControlEvent::Activate});
}

// The profile is in pixels of the graph; on a screen of another size the curve is scaled with the
// control, so that it keeps to the grid under it.
void CFanCurveContainer::DrawCurve(gfx::Canvas& canvas, const FanProfile& p, bool manual,
                                   uint32_t color) const {
  const float scale_x = toolkit::GuiScaleX();
  const float scale_y = toolkit::GuiScaleY();
  const float width = static_cast<float>(inner_view().GetWidth());
  const float height = static_cast<float>(inner_view().GetHeight());
  const auto at = [&](uint32_t x, uint32_t y) {
    return gfx::Point{static_cast<float>(static_cast<int>(x) + kMargin) * scale_x,
                      static_cast<float>(static_cast<int>(y) + kMargin) * scale_y};
  };
  std::array<gfx::Point, 9> line{};
  size_t n = 0;
  const float bottom = height - kMargin * scale_y;
  line[n++] = {kMargin * scale_x, bottom};
  if (manual) {
    line[n++] = fan_off_ ? gfx::Point{at(p.temperature[1], 0).x, bottom} : at(0, p.duty[1]);
  } else {
    line[n++] = at(0, p.duty[0]);
  }
  for (size_t i = manual ? 1 : 0; i < kFanPoints; ++i) line[n++] = at(p.temperature[i], p.duty[i]);
  line[n++] = {width - kMargin * scale_x, at(0, p.duty[kFanPoints - 1]).y};
  canvas.DrawPolyline(std::span{line}.first(n), {.color = color,
                                                 .antialias = true,
                                                 .style = gfx::PaintStyle::Stroke,
                                                 .stroke_width = kStrokeWidth});
}

void CFanCurveContainer::Draw(gfx::Canvas& canvas) {
  CControlBase::Draw(canvas);
  if (policy_.points().empty()) return;
  if (mode_ != FanMode::Manual) {
    DrawCurve(canvas, record_.slot(SlotOf(mode_)), false, kPresetColor);
    return;
  }
  DrawCurve(canvas, record_.manual(), true, kSavedColor);
  DrawCurve(canvas, GetPoints(), true, kLiveColor);
}

}  // namespace frontend
