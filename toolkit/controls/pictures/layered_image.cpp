#include "toolkit/controls/pictures/layered_image.h"

namespace toolkit {

CLayeredImage::CLayeredImage(CView& parent)
    : CControlBase(parent),
      base_(CView::Create(inner_view())),
      overlay_(CView::Create(inner_view())) {}

void CLayeredImage::SetState(ControlState state) {
  CControlBase::SetState(state);
  if (state != ControlState::Hidden) UpdateAppearance();
}

void CLayeredImage::WidthChanged() {
  CControlBase::WidthChanged();
  base_.SetWidth(inner_view().GetWidth());
  overlay_.SetWidth(inner_view().GetWidth());
}

void CLayeredImage::HeightChanged() {
  CControlBase::HeightChanged();
  base_.SetHeight(inner_view().GetHeight());
  overlay_.SetHeight(inner_view().GetHeight());
}

}  // namespace toolkit
