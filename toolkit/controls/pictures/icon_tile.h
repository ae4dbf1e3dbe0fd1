#pragma once

#include "toolkit/controls/pictures/image.h"

namespace toolkit {

// A picture with a short white text on it: its bound value, centred unless the style places it.
class CIconTile final : public CImage {
 public:
  explicit CIconTile(CView& parent);

  CTextView& text_view() const { return text_view_; }

  void ApplyAttributes(AttributeList attributes) override;
  void SetData(Value value) override;

 private:
  static constexpr gfx::IntPoint kCentered{-1, -1};

  CTextView& text_view_;
  gfx::IntPoint text_position_ = kCentered;
};

}  // namespace toolkit
