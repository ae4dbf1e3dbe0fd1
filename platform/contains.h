// std::ranges::contains, which our standard library does not have yet.
#pragma once

#include <algorithm>
#include <functional>

template <class Range, class T, class Projection = std::identity>
constexpr bool Contains(const Range& range, const T& value, Projection projection = {}) {
  return std::ranges::find(range, value, projection) != std::ranges::end(range);
}
