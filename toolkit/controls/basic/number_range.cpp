#include "toolkit/controls/basic/number_range.h"

#include <algorithm>

namespace toolkit {

NumberRange::NumberRange(const NumberLimits& limits, ValueKind kind)
    : kind_(kind),
      display_(limits.display),
      minimum_(ReadValueOfKind(limits.minimum, kind)),
      maximum_(ReadValueOfKind(limits.maximum, kind)),
      step_(limits.step) {}

bool NumberRange::IsLess(uint64_t left, uint64_t right) const {
  if (!IsSignedKind(kind_)) return left < right;
  return static_cast<int64_t>(left) < static_cast<int64_t>(right);
}

bool NumberRange::Contains(uint64_t number) const {
  return !IsLess(number, minimum_) && !IsLess(maximum_, number);
}

size_t NumberRange::GetTextLength() const {
  return std::max({CountValueDigits(minimum_, display_, kind_),
                   CountValueDigits(maximum_, display_, kind_), size_t{1}});
}

std::optional<uint64_t> NumberRange::FromText(StringView text) const {
  const Value value = TextToValue(text, kind_, display_);
  return value.number() ? std::optional{*value.number()} : std::nullopt;
}

uint64_t NumberRange::RoundDown(uint64_t number) const {
  return step_ == 0 ? number : number - (number - minimum_) % step_;
}

uint64_t NumberRange::StepUp(uint64_t number) const {
  return IsLess(number, maximum_) && maximum_ - number >= step_ ? number + step_ : number;
}

uint64_t NumberRange::StepDown(uint64_t number) const {
  return IsLess(minimum_, number) && number - minimum_ >= step_ ? number - step_ : number;
}

}  // namespace toolkit
