#pragma once

#include "toolkit/controls/control_base.h"

namespace toolkit {

// Shows a number as a bar that fills the control in proportion to a maximum.
class CProgressBar final : public CControlBase {
 public:
  explicit CProgressBar(CView& parent);

  // For the values that follow. It is 100 at first, and again for 0.
  void SetMaximum(uint32_t maximum);
  const CView& bar_view() const { return bar_; }

  void ApplyAttributes(AttributeList attributes) override;
  void SetData(Value value) override;
  void SetState(ControlState state) override;
  CView* GetContentView() override { return &view(); }

  void WidthChanged() override;
  void HeightChanged() override;

 private:
  static constexpr uint32_t kFullPercent = 100;

  CView& bar_;
  uint32_t maximum_ = kFullPercent;
};

}  // namespace toolkit
