#pragma once

#include "post/textui/fields/date_time_control.h"

namespace post {

// A DATE: "[weekday mm/dd/yyyy]".
class DateControl : public DateTimeControl {
 public:
  enum Field { Month, Day, Year };

  Status Paint() override;
  Handled OnAction(ActionRecord& action) override;

 protected:
  uint16_t GetField(const efi::Time& time, int field) const override;
  void SetField(efi::Time& time, int field, uint16_t value) const override;
  size_t FieldCharacters(int field) const override { return field == Year ? 4 : 2; }
  void Increment(efi::Time& time) override;
  void Decrement(efi::Time& time) override;
  String FormatForEdit(int field, uint16_t value) const override;
  bool StoresTypedDigits() const override;
  bool ClickOnRowCounts() const override;
  String& EditBuffer() const override;
};

}  // namespace post
