#pragma once

#include "toolkit/controls/choice/option_row.h"

namespace toolkit {

// An option row on its own, as wide as its parent. It takes the focus and reports Activate.
class COptionItem final : public COptionRow {
 public:
  explicit COptionItem(CView& parent);

  bool KeyPress(KeyAction action) override;
  void FocusGained() override { CLabel::FocusGained(); }
  void FocusLost() override { CLabel::FocusLost(); }
};

}  // namespace toolkit
