#pragma once

#include "toolkit/controls/time/picker.h"

namespace toolkit {

// Its columns are the hour, the minute and the second.
class CTimePicker final : public CPicker {
 public:
  explicit CTimePicker(CView& parent) : CPicker(parent, kDefaultTextColor) {}

 private:
  Columns ReadColumns(const efi::Time& time) const override;
  void WriteColumns(const Columns& columns, efi::Time& time) const override;
  Range RangeOf(int column, const Columns& columns) const override;
};

}  // namespace toolkit
