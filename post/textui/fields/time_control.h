#pragma once

#include "post/textui/fields/date_time_control.h"

namespace post {

// A TIME: "[hh:mm:ss]".
class TimeControl : public DateTimeControl {
 public:
  enum Field { Hour, Minute, Second };

  Status Paint() override;

 protected:
  uint16_t GetField(const efi::Time& time, int field) const override;
  void SetField(efi::Time& time, int field, uint16_t value) const override;
  size_t FieldCharacters(int) const override { return 2; }
  void Increment(efi::Time& time) override;
  void Decrement(efi::Time& time) override;
  String FormatForEdit(int field, uint16_t value) const override;
  bool StoresTypedDigits() const override { return true; }
  bool ClickOnRowCounts() const override;
  String& EditBuffer() const override;

 private:
  efi::Time time_{};  // As last read.
};

}  // namespace post
