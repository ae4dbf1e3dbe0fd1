#pragma once

#include <cstdint>
#include <optional>

#include "post/textui/fields/edit_field_control.h"

namespace post {

// A NUMERIC: digits typed in place, or '+' and '-' by its step. A value out of range is refused
// with a message, and the old one stays.
class NumericControl : public EditFieldControl {
 public:
  enum class Base : uint8_t { Hexadecimal = 16, Unsigned = 10, Signed = 32 };

  Status Bind(const engine::ControlRecord& record) override;
  Status Paint() override;
  Handled OnAction(ActionRecord& action) override;
  Result<int> MeasureHeight(int frame_width) override;

 protected:
  Status Commit() override;

 private:
  Handled OnKey(ActionRecord& action);
  Status Step(bool up);
  void LoadValue();
  bool InRange(uint64_t value) const;
  bool HasSignedWidth() const;
  uint64_t StorageMask() const;
  int64_t Signed(uint64_t value) const;
  String FormatValue(uint64_t value) const;
  // The value that the text stands for, at the storage width; none when it is out of range.
  std::optional<uint64_t> ParseInRange(StringView text) const;
  bool IsDigitOfBase(char16_t character) const;
  // Sends Enter to the control itself, which commits what was typed.
  void CommitTyped();
  // Hands the action to the edit field.
  Handled ToField(ActionRecord& action) { return EditFieldControl::OnAction(action); }

  Base base_ = Base::Hexadecimal;
  uint64_t minimum_ = 0;
  uint64_t maximum_ = 0;
  uint64_t step_ = 0;
  uint64_t value_ = 0;
  size_t width_ = 0;  // Of the stored value, in bytes.
};

}  // namespace post
