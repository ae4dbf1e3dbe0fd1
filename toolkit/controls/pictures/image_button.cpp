#include "toolkit/controls/pictures/image_button.h"

namespace toolkit {

void CImageButton::SetSelected(bool selected) {
  selected_ = selected;
  UpdateAppearance();
}

void CImageButton::Activate() {
  ReportUserAction({.code = ControlEvent::Activate});
  UpdateAppearance();
}

void CImageButton::UpdateAppearance() {
  const Look look = IsGreyed() ? Look::Disabled : GetLook();
  const bool under_pointer = look == Look::Hovered || look == Look::HoveredFocused;
  if (under_pointer && !style().image.hovered.IsSet()) return;

  if (selected_) {
    Show(under_pointer ? Look::HoveredFocused : Look::Hovered, base_view());
  } else {
    Show(under_pointer || look == Look::Focused ? Look::Focused : Look::Normal, base_view());
  }
  if (selected_ && look == Look::Focused) {
    Show(Look::Focused, overlay_view());
  } else {
    HideOverlay();
  }
}

void CImageButton::Click(const PointerEvent&) {
  if (IsActive()) Activate();
}

bool CImageButton::KeyPress(KeyAction action) {
  if (action != KeyAction::Enter) return CImage::KeyPress(action);
  Activate();
  return true;
}

void CImageButton::FocusGained() {
  CImage::FocusGained();
  UpdateAppearance();
}

void CImageButton::FocusLost() {
  CImage::FocusLost();
  UpdateAppearance();
}

// All four pictures come from the normal one's set.
void CImageButton::Show(Look picture, CView& layer) const {
  ImageSource{.set = style().image.normal.set, .id = style().image[picture].id}.ShowOn(layer);
}

}  // namespace toolkit
