// The picture that follows the pointer.
#pragma once

#include <cstdint>

#include "toolkit/core/view/view_delegate.h"

namespace toolkit {

// Images of the GUI's image set.
enum class PointerShape : uint16_t { Normal = 2560, OverControl = 2561 };

class CPointerIcon final : public CViewDelegate {
 public:
  explicit CPointerIcon(CView& parent);

  PointerShape shape() const { return shape_; }
  // Cheap enough to call on every move: the same shape again draws nothing.
  void SetShape(PointerShape shape);

 private:
  void LoadShape();

  PointerShape shape_ = PointerShape::Normal;
};

}  // namespace toolkit
