#pragma once

#include "toolkit/controls/control_base.h"

namespace toolkit {

// What the picture controls share: two views that fill the control, one over the other.
class CLayeredImage : public CControlBase {
 public:
  void SetState(ControlState state) override;

  void PointerEnter(const PointerEvent& event) override { BeginHover(event); }
  void PointerLeave(const PointerEvent& event) override { EndHover(event); }
  void WidthChanged() override;
  void HeightChanged() override;

  CView& base_view() const { return base_; }
  CView& overlay_view() const { return overlay_; }

 protected:
  explicit CLayeredImage(CView& parent);

 private:
  CView& base_;
  CView& overlay_;
};

}  // namespace toolkit
