#include "toolkit/controls/pictures/dial_gauge.h"

#include "platform/graphics/canvas.h"
#include "toolkit/core/assets/gui_fonts.h"
#include "toolkit/core/text/text_view.h"

namespace toolkit {
namespace {

struct Tick {
  int every_degrees;
  float width;
  float length;
  gfx::Color color;
};
constexpr Tick kMajorTick{30, 3, 8, 0xFFD06515};
constexpr Tick kMinorTick{6, 2, 5, kDefaultTextColor};

constexpr int kFullScale = 900;
constexpr int kFullTurn = 360;
// From 12 o'clock, where things are drawn, to 3 o'clock, where angles start.
constexpr int kQuarterTurn = 90;
constexpr int kNeedlePivot = 100;
// As parts of the dial's size.
constexpr float kTickTop = 0.1f;
constexpr float kValueTextPlace = 0.57f;

constexpr int kNumberSize = 10;
// From a major tick's inner end to its number's baseline.
constexpr int kNumberDrop = 20;

CView& CreateNeedle(CView& parent) {
  CView& needle = CView::Create(parent);
  needle.SetPivotX(kNeedlePivot);
  needle.SetPivotY(kNeedlePivot);
  return needle;
}

int ValueTextOffset(int length) {
  return static_cast<int>(static_cast<float>(length) * kValueTextPlace);
}

}  // namespace

CDialGauge::CDialGauge(CView& parent)
    : CControlBase(parent),
      first_needle_(CreateNeedle(inner_view())),
      second_needle_(CreateNeedle(inner_view())),
      value_text_(Create<CTextView>(inner_view())) {
  value_text_.view().SetForegroundColor(kDefaultTextColor);
  value_text_.view().SetFitBoth(true);
  value_text_.view().SetHAlign(Alignment::Center);
  value_text_.SetText(u"0");
}

void CDialGauge::ApplyAttributes(AttributeList attributes) {
  CControlBase::ApplyAttributes(attributes);
  for (const Attribute& attribute : attributes) ApplyDialAttribute(attribute);
  view().MarkDirty();
}

void CDialGauge::ApplyDialAttribute(const Attribute& attribute) {
  const ImageSource picture{.file = attribute.guid()};
  switch (attribute.id()) {
    case Attr::DialImageFile: picture.ShowOn(view()); break;
    case Attr::FirstNeedleImageFile: picture.ShowOn(first_needle_); break;
    case Attr::SecondNeedleImageFile: picture.ShowOn(second_needle_); break;
    case Attr::StartAngle: start_angle_ = attribute.number(); break;
    case Attr::EndAngle: end_angle_ = attribute.number(); break;
    default: break;
  }
}

void CDialGauge::SetData(Value value) {
  const auto reading = static_cast<uint16_t>(value.number_or(0));
  CControlBase::SetData(std::move(value));

  const int angle =
      ((start_angle_ + kQuarterTurn) * kFullScale + (end_angle_ - start_angle_) * reading) /
      kFullScale;
  first_needle_.SetRotation(angle);
  second_needle_.SetRotation(angle);

  const ValueKind kind = GetValueKind();
  const auto display =
      IsSignedKind(kind) ? DisplayOf(GetOptionTable()) : NumberDisplay::SignedDecimal;
  value_text_.SetText(ValueToText(reading, kind, display).value_or(u""));
}

void CDialGauge::Draw(gfx::Canvas& canvas) {
  const gfx::Point center = gfx::ToPoint(view().GetWidth() / 2, view().GetHeight() / 2);
  const int arc = end_angle_ - start_angle_;
  for (int angle = 0; angle <= arc; angle += kMinorTick.every_degrees) {
    const auto saved = canvas.Save();
    canvas.Rotate(static_cast<float>(kQuarterTurn + start_angle_ + angle), center);
    const bool major = angle % kMajorTick.every_degrees == 0;
    DrawTick(canvas, major);
    // On a full circle the last number would fall on the first.
    const bool closes_circle = angle == arc && arc == kFullTurn;
    if (major && !closes_circle) DrawNumber(canvas, arc == 0 ? 0 : kFullScale * angle / arc);
  }
}

void CDialGauge::WidthChanged() {
  CControlBase::WidthChanged();
  const int width = inner_view().GetWidth();
  first_needle_.SetWidth(width);
  second_needle_.SetWidth(width);
  value_text_.view().SetX(ValueTextOffset(width));
}

void CDialGauge::HeightChanged() {
  CControlBase::HeightChanged();
  const int height = inner_view().GetHeight();
  first_needle_.SetHeight(height);
  second_needle_.SetHeight(height);
  value_text_.view().SetY(ValueTextOffset(height));
}

void CDialGauge::DrawTick(gfx::Canvas& canvas, bool major) const {
  const Tick& tick = major ? kMajorTick : kMinorTick;
  const int middle = view().GetWidth() / 2;  // The tick stands on a whole pixel.
  const auto x = static_cast<float>(middle);
  canvas.DrawLine({x, GetTickTop()}, {x, GetTickTop() + tick.length},
                  {.color = tick.color, .antialias = true, .stroke_width = tick.width});
}

void CDialGauge::DrawNumber(gfx::Canvas& canvas, int number) const {
  const String digits = IntToDecimalText(number);
  const int x = (view().GetWidth() - static_cast<int>(digits.size()) * kNumberSize / 2) / 2;
  const int y = gfx::Round(GetTickTop() + kMajorTick.length) + kNumberDrop;
  canvas.DrawText(
      digits, x, y,
      {.color = kDefaultTextColor, .typeface = FindGuiTypeface(), .text_size = kNumberSize});
}

float CDialGauge::GetTickTop() const { return static_cast<float>(view().GetHeight()) * kTickTop; }

}  // namespace toolkit
