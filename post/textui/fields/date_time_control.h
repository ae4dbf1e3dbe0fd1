#pragma once

#include <cstdint>

#include "platform/efi/system.h"
#include "post/textui/controls/page_control.h"

namespace post {

// What the date and the time control share: three fields, chosen with Tab, changed with '+', '-'
// or by typing digits, and written at once.
class DateTimeControl : public PageControl {
 public:
  Status Bind(const engine::ControlRecord& record) override;
  // The field returns to the first whenever the focus comes back.
  Status Focus(bool focus) override;
  Handled OnAction(ActionRecord& action) override;
  Result<int> MeasureHeight(int frame_width) override;

 protected:
  static constexpr int kFields = 3;

  virtual uint16_t GetField(const efi::Time& time, int field) const = 0;
  virtual void SetField(efi::Time& time, int field, uint16_t value) const = 0;
  // The characters that typing keeps in the field.
  virtual size_t FieldCharacters(int field) const = 0;
  virtual void Increment(efi::Time& time) = 0;
  virtual void Decrement(efi::Time& time) = 0;
  // How the edit buffer shows a field's value when typing starts.
  virtual String FormatForEdit(int field, uint16_t value) const = 0;
  // Whether typed digits are kept when the focus moves on.
  virtual bool StoresTypedDigits() const = 0;
  // Whether a click anywhere on the control's row counts.
  virtual bool ClickOnRowCounts() const = 0;
  // The edit buffer, which all controls of the class share.
  virtual String& EditBuffer() const = 0;

  // At least two digits.
  static String TwoDigits(int value);
  Status Write(const efi::Time& time);
  // Draws the selected field from the edit buffer, else `value`, at `column`.
  void DrawField(int field, int column, StringView value) const;
  uint8_t PromptColours() const;

  int selected_ = 0;

 private:
  Handled OnKey(KeyAction meaning, const KeyRecord& key);
  void CommitField();
  void Move(int step);
  void Type(char16_t digit);
  void StepField(bool up);
};

}  // namespace post
