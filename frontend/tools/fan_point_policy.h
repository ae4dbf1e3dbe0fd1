// The layout of a fan curve editor's points: it leaves them where they are put, makes them
// draggable, and keeps a dragged point in line with its neighbours.
#pragma once

#include <vector>

#include "toolkit/core/view/layout_manager.h"
#include "toolkit/core/view/view.h"

namespace frontend {

class CFanPointPolicy final : public toolkit::CLayoutManager {
 public:
  static constexpr size_t kMaxPoints = 11;

  void Layout(toolkit::CView&) override {}
  void ChildAdded(toolkit::CView& view, toolkit::CView& child) override;
  void ChildRemoved(toolkit::CView& view, toolkit::CView& child) override;

  std::span<toolkit::CView* const> points() const { return points_; }
  // The rules apply only while the policy is enabled: in Manual mode.
  void SetEnabled(bool on) { enabled_ = on; }

  // The graph's pixels are those of a 1024 x 768 screen; the points stand on this screen's.
  static int ScreenX(uint32_t graph_x);
  static int ScreenY(uint32_t graph_y);
  static uint32_t GraphX(int screen_x);
  static uint32_t GraphY(int screen_y);

  // Temperature and duty of a point's position on the screen.
  static uint32_t TemperatureAt(int x);
  static int PositionOf(uint32_t temperature);
  static uint32_t PercentAt(int y);

 private:
  void ConstrainX(toolkit::CView& point);
  void ConstrainY(toolkit::CView& point);
  void PushPointsDown(size_t index, int y);
  void PushPointsUp(size_t index, int y);
  void Moved(toolkit::CView& point, bool horizontal);
  void ShowTooltip(const toolkit::CView& point) const;
  size_t IndexOf(const toolkit::CView& point) const;

  toolkit::WeakRef<toolkit::CView> owner_;
  std::vector<toolkit::CView*> points_;
  bool enabled_ = true;
  bool constraining_ = false;
};

}  // namespace frontend
