#pragma once

#include "toolkit/controls/pictures/image.h"

namespace toolkit {

// A picture that reports Activate for a click or Enter, and that its owner can mark as selected.
// It uses the style's four image ids in its own way:
//
//                 at rest    under the pointer
//   unselected    normal     focused
//   selected      hovered    hovered and focused
class CImageButton final : public CImage {
 public:
  explicit CImageButton(CView& parent) : CImage(parent) {}

  bool IsSelected() const { return selected_; }
  void SetSelected(bool selected);

  void Activate() override;
  void UpdateAppearance() override;

  void Click(const PointerEvent& event) override;
  bool KeyPress(KeyAction action) override;
  void FocusGained() override;
  void FocusLost() override;

 private:
  void Show(Look picture, CView& layer) const;

  bool selected_ = false;
};

}  // namespace toolkit
