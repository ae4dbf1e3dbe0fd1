// The fan page's curve editor: draws the profile of a mode and, in Manual mode, lets the user drag
// the three inner points of the curve. Its record's profiles and the places of its points are in
// pixels of the fan page's graph, which it scales to the screen.
#pragma once

#include "frontend/tools/fan_model.h"
#include "toolkit/controls/control_base.h"

namespace frontend {

class CFanPointPolicy;

class CFanCurveContainer final : public toolkit::CControlBase {
 public:
  // The drawing area lies this far inside the control: half a point.
  static constexpr int kMargin = 10;

  explicit CFanCurveContainer(toolkit::CView& parent);

  toolkit::CView* GetContentView() override { return &content_view_; }
  bool KeyPress(KeyAction) override { return false; }
  void Draw(gfx::Canvas& canvas) override;
  void PointerUp(const toolkit::PointerEvent& event) override;
  void WidthChanged() override;
  void HeightChanged() override;
  void Notify(toolkit::NotifyCode code) override;

  // Takes the fan-off flag and the control type from the record.
  void SetRecord(const FanRecord& pixels);
  const FanRecord& record() const { return record_; }
  // Hides the points, shows the inner ones in Manual mode, and holds them to the rules then.
  void SetMode(FanMode mode);
  FanMode mode() const { return mode_; }
  bool fan_off() const { return fan_off_; }
  void SetFanOff(bool on) {
    fan_off_ = on;
    view().MarkDirty();
  }
  uint32_t control_type() const { return control_type_; }
  void SetControlType(uint32_t type) { control_type_ = type; }
  bool changed() const { return changed_; }
  void MarkChanged() { changed_ = true; }

  // Where the points are now, in pixels.
  FanProfile GetPoints() const;
  // The points become the record's manual curve.
  void SavePoints();
  // Back to the record's manual curve. Only in Manual mode.
  void RestorePoints();
  // Moves the points, as the screen does and not the user.
  void PlacePoints(const FanProfile& pixels);
  size_t point_count() const;

 private:
  void DrawCurve(gfx::Canvas& canvas, const FanProfile& profile, bool manual, uint32_t color) const;

  toolkit::CView& content_view_;
  CFanPointPolicy& policy_;
  FanRecord record_{};
  FanMode mode_ = FanMode::Manual;
  bool fan_off_ = false;
  uint32_t control_type_ = 0;
  bool changed_ = false;
};

}  // namespace frontend
