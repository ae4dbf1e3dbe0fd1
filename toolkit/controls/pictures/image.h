#pragma once

#include "toolkit/controls/pictures/layered_image.h"

namespace toolkit {

// A picture. The hovered one, if it has any, is laid over it while the pointer is on it.
class CImage : public CLayeredImage {
 public:
  explicit CImage(CView& parent) : CLayeredImage(parent) {}

  void ApplyAttributes(AttributeList attributes) override;
  // Its pictures are its views' images: it draws no more than its frame.
  void Draw(gfx::Canvas& canvas) final { CWidget::Draw(canvas); }
  bool DrawsOverBackground() const final { return DrawsFrame(); }
  CView* GetContentView() override { return &base_view(); }
  void UpdateAppearance() override;

 protected:
  void HideOverlay();
};

}  // namespace toolkit
