#pragma once

#include "toolkit/controls/time/picker.h"

namespace toolkit {

// Its columns are the day, the month and the year.
class CDatePicker final : public CPicker {
 public:
  explicit CDatePicker(CView& parent) : CPicker(parent, gfx::kWhite) {}

 private:
  Columns ReadColumns(const efi::Time& time) const override;
  void WriteColumns(const Columns& columns, efi::Time& time) const override;
  Range RangeOf(int column, const Columns& columns) const override;
};

}  // namespace toolkit
