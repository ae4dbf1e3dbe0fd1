#pragma once

#include "toolkit/controls/option_table.h"

namespace toolkit {

// The numbers that an edit box accepts: its limits, read at the width and with the sign of its
// value kind. Numbers come and go as 64 bits, extended by that sign.
class NumberRange {
 public:
  NumberRange(const NumberLimits& limits, ValueKind kind);

  bool Contains(uint64_t number) const;
  // The characters of the longest number; at least 1.
  size_t GetTextLength() const;
  String ToText(uint64_t number) const { return NumberToText(number, kind_, display_); }
  // Nothing for a text that is no number.
  std::optional<uint64_t> FromText(StringView text) const;

  // The nearest step at or below a number of the range.
  uint64_t RoundDown(uint64_t number) const;
  // One step on, or the same number when that would pass the limit.
  uint64_t StepUp(uint64_t number) const;
  uint64_t StepDown(uint64_t number) const;

 private:
  bool IsLess(uint64_t left, uint64_t right) const;

  ValueKind kind_;
  NumberDisplay display_;
  uint64_t minimum_;
  uint64_t maximum_;
  uint64_t step_;
};

}  // namespace toolkit
