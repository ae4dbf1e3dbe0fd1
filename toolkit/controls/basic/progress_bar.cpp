#include "toolkit/controls/basic/progress_bar.h"

#include <algorithm>

namespace toolkit {
namespace {

// The track shows this much around the bar.
constexpr int kRim = 1;
constexpr gfx::Color kBarColor = 0xFFF08040;

}  // namespace

CProgressBar::CProgressBar(CView& parent)
    : CControlBase(parent), bar_(CView::Create(inner_view())) {
  view().SetBackgroundColor(gfx::kWhite);
  bar_.SetPosition(kRim, kRim);
  bar_.SetWidth(2 * kRim);
}

void CProgressBar::SetMaximum(uint32_t maximum) {
  maximum_ = maximum != 0 ? maximum : kFullPercent;
}

void CProgressBar::ApplyAttributes(AttributeList attributes) {
  CControlBase::ApplyAttributes(attributes);
  ChangeBackgroundIfSet(bar_, style().background.normal);
}

void CProgressBar::SetData(Value value) {
  CControlBase::SetData(std::move(value));
  const uint64_t* number = GetData().number();
  if (!number) return;
  const auto percent =
      static_cast<int>(std::min<uint64_t>(*number, maximum_) * kFullPercent / maximum_);
  const int full_width = std::max(view().GetWidth() - 2 * kRim, 0);
  bar_.SetWidth(full_width * percent / static_cast<int>(kFullPercent));
  ChangeBackground(bar_, kBarColor);
}

void CProgressBar::SetState(ControlState state) {
  CControlBase::SetState(state);
  if (state == ControlState::Disabled) ChangeBackgroundIfSet(bar_, style().background.disabled);
}

void CProgressBar::WidthChanged() {
  CControlBase::WidthChanged();
  bar_.SetWidth(std::max(inner_view().GetWidth() - kRim, 0));
}

void CProgressBar::HeightChanged() {
  CControlBase::HeightChanged();
  bar_.SetHeight(std::max(inner_view().GetHeight() - 2 * kRim, 0));
}

}  // namespace toolkit
