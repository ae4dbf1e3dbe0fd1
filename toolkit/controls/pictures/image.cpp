#include "toolkit/controls/pictures/image.h"

namespace toolkit {

void CImage::ApplyAttributes(AttributeList attributes) {
  CLayeredImage::ApplyAttributes(attributes);
  overlay_view().SetOpacity(style().image.hovered.IsSet() ? gfx::kOpaque : 0);
  ChangeBackgroundIfSet(base_view(), style().background.normal);
}

void CImage::UpdateAppearance() {
  const auto& images = style().image;
  if (IsHovered()) {
    images.hovered.ShowOn(overlay_view());
    return;
  }
  HideOverlay();
  (GetState() == ControlState::Disabled ? images.disabled : images.normal).ShowOn(base_view());
}

void CImage::HideOverlay() {
  if (overlay_view().GetDrawImage()) overlay_view().SetDrawImage(false);
}

}  // namespace toolkit
