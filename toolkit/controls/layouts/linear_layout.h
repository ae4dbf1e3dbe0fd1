#pragma once

#include "toolkit/controls/layouts/order_keeping_layout.h"

namespace toolkit {

// Places the visible children one after another. A child with NoParentRefit takes no room.
class CLinearLayout final : public COrderKeepingLayout {
 public:
  void SetVertical(bool vertical) { vertical_ = vertical; }
  void SetStartOffset(int offset) { start_offset_ = offset; }
  void SetSpacing(int spacing) { spacing_ = spacing; }

  void Layout(CView& view) override;

 private:
  bool vertical_ = true;
  int start_offset_ = 0;
  int spacing_ = 0;
};

}  // namespace toolkit
