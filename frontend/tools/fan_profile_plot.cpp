/*
 * Draws one of two line graphs, chosen by whichever of SetRecord and SetSamples was called last:
 * each stores its data, sets profile_mode_ and marks the view dirty, and Draw branches on that
 * flag. The margins shift the profile curve only; the history uses the whole view.
 */
#include "frontend/tools/fan_profile_plot.h"

#include "platform/graphics/canvas.h"
#include "platform/graphics/path.h"
#include "platform/protocols/image_resource.h"
#include "resources/image_id.h"
#include "toolkit/core/assets/image_cache.h"

namespace frontend {
namespace {

constexpr uint32_t kHistoryLineColor = 0x77FFFFFF;

}  // namespace

void CFanProfilePlot::SetRecord(const FanRecord& pixels) {
  record_ = pixels;
  profile_mode_ = true;
  view().MarkDirty();
}

void CFanProfilePlot::SetSamples(std::vector<uint16_t> samples, uint16_t full_scale) {
  samples_ = std::move(samples);
  full_scale_ = full_scale;
  profile_mode_ = false;
  view().MarkDirty();
}

void CFanProfilePlot::SetMargins(int x, int y) {
  margin_x_ = x;
  margin_y_ = y;
  view().MarkDirty();
}

void CFanProfilePlot::Draw(gfx::Canvas& canvas) {
  CControlBase::Draw(canvas);
  if (profile_mode_) return DrawProfile(canvas);
  DrawHistory(canvas);
}

// From the bottom left, through the five points, on to the right edge at the last duty.
void CFanProfilePlot::DrawProfile(gfx::Canvas& canvas) const {
  FanProfile p = record_.slot(SlotOf(record_.mode));
  // The manual curve starts level with its second point, whatever duty the first one holds. The
  // change is made to a copy, so record_ keeps its value.
  if (record_.mode == FanMode::Manual) p.duty[0] = p.duty[1];
  const auto at = [this](uint32_t x, uint32_t y) {
    return gfx::ToPoint(static_cast<int>(x) + margin_x_, static_cast<int>(y) + margin_y_);
  };
  std::vector<gfx::Point> line;
  line.push_back(gfx::ToPoint(margin_x_, inner_view().GetHeight() - margin_y_));
  line.push_back(at(0, p.duty[0]));
  for (size_t i = 0; i < kFanPoints; ++i) line.push_back(at(p.temperature[i], p.duty[i]));
  line.push_back({static_cast<float>(view().GetWidth() - margin_x_), at(0, p.duty[4]).y});
  canvas.DrawPolyline(line, {.color = line_color_, .style = gfx::PaintStyle::Stroke});
}

// The area under the samples shows the fill picture; the samples are a faint line over it.
void CFanProfilePlot::DrawHistory(gfx::Canvas& canvas) const {
  // An empty history would make samples_.size() - 1 wrap around below, and a full scale of 0 would
  // be a division by zero.
  if (samples_.empty() || full_scale_ == 0) return;
  const float height = static_cast<float>(view().GetHeight());
  std::vector<gfx::Point> line;
  for (size_t i = 0; i < samples_.size(); ++i) {
    // One pixel across for each sample. In a view 200 high with a full scale of 100, a sample of
    // 25 lands at y = 200 - 50 = 150.
    line.push_back({static_cast<float>(i), height - height * samples_[i] / full_scale_});
  }
  gfx::Path area;
  area.MoveTo({0, height});
  for (const gfx::Point& point : line) area.LineTo(point);
  area.LineTo({static_cast<float>(samples_.size() - 1), height});
  area.Close();
  // The picture is laid over the whole view and the clip leaves just the part under the samples.
  // If it cannot be loaded, the line is still drawn.
  if (const gfx::Bitmap* fill =
          toolkit::LoadImageById(kGuiImageSetGuid, std::to_underlying(ImageId::HistoryFill))) {
    const auto saved = canvas.Save();
    canvas.ClipPath(area);
    canvas.DrawBitmapRect(*fill, {0, 0, view().GetWidth(), view().GetHeight()});
  }
  canvas.DrawPolyline(line, {.color = kHistoryLineColor, .style = gfx::PaintStyle::Stroke});
}

}  // namespace frontend
