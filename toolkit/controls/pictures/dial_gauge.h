#pragma once

#include "toolkit/controls/control_base.h"

namespace toolkit {

// Shows a number from 0 to 900 as a needle on a round scale, and as text. The needles' pictures
// point straight up and turn about (100, 100); the scale's angles count clockwise from 3 o'clock.
class CDialGauge final : public CControlBase {
 public:
  explicit CDialGauge(CView& parent);

  CView& first_needle() const { return first_needle_; }
  CView& second_needle() const { return second_needle_; }
  CTextView& value_text() const { return value_text_; }

  void ApplyAttributes(AttributeList attributes) override;
  void SetData(Value value) override;
  CView* GetContentView() override { return &view(); }

  void Draw(gfx::Canvas& canvas) override;
  void WidthChanged() override;
  void HeightChanged() override;

 private:
  void ApplyDialAttribute(const Attribute& attribute);
  // Both at 12 o'clock of a canvas that has been turned.
  void DrawTick(gfx::Canvas& canvas, bool major) const;
  void DrawNumber(gfx::Canvas& canvas, int number) const;
  float GetTickTop() const;

  CView& first_needle_;
  CView& second_needle_;
  CTextView& value_text_;
  int start_angle_ = 0;
  int end_angle_ = 0;
};

}  // namespace toolkit
