#include "toolkit/controls/basic/separator.h"

#include "toolkit/core/view/divider_line.h"

namespace toolkit {
namespace {

constexpr int kThickness = 2;

CView& CreateRule(CView& parent) {
  auto& line = Create<CDividerLine>(parent);
  line.SetStyle(DividerStyle::Solid);
  line.view().SetHeight(kThickness);
  return line.view();
}

}  // namespace

CSeparator::CSeparator(CView& parent) : CControlBase(parent), rule_(CreateRule(inner_view())) {
  view().SetHasContent(false);
  style().text.normal = gfx::kWhite;
}

void CSeparator::ApplyAttributes(AttributeList attributes) {
  CControlBase::ApplyAttributes(attributes);
  const gfx::Color color = style().text.normal;
  rule_.SetForegroundColor(color != 0 ? color : gfx::kWhite);
}

void CSeparator::WidthChanged() {
  CControlBase::WidthChanged();
  rule_.SetWidth(inner_view().GetWidth());
}

void CSeparator::HeightChanged() {
  CControlBase::HeightChanged();
  rule_.SetY(inner_view().GetHeight() / 2);
}

}  // namespace toolkit
