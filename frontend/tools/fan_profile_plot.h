// A passive line graph: the curve of a fan's profile, or a history of samples that its owner
// keeps adding.
#pragma once

#include <vector>

#include "frontend/tools/fan_model.h"
#include "toolkit/controls/control_base.h"

namespace frontend {

class CFanProfilePlot final : public toolkit::CControlBase {
 public:
  static constexpr uint32_t kDefaultLineColor = 0xFF1CECFE;

  explicit CFanProfilePlot(toolkit::CView& parent) : CControlBase(parent) {
    view().SetHitTestable(false);
  }

  toolkit::CView* GetContentView() override { return &view(); }
  void Draw(gfx::Canvas& canvas) override;

  // Profile mode: the record's profiles are in pixels of the plot's area inside the margins.
  void SetRecord(const FanRecord& pixels);
  // History mode: the newest sample last, drawn against the full scale.
  void SetSamples(std::vector<uint16_t> samples, uint16_t full_scale);
  void SetMargins(int x, int y);
  void SetLineColor(uint32_t color) { line_color_ = color; }

 private:
  void DrawProfile(gfx::Canvas& canvas) const;
  void DrawHistory(gfx::Canvas& canvas) const;

  bool profile_mode_ = true;
  FanRecord record_{};
  std::vector<uint16_t> samples_;
  uint16_t full_scale_ = 100;
  int margin_x_ = 0;
  int margin_y_ = 0;
  uint32_t line_color_ = kDefaultLineColor;
};

}  // namespace frontend
