// What the parsers of the client return: the value, or the fixed trace message that tells why the
// bytes were refused.
#pragma once

#include <expected>
#include <variant>

#include "platform/base.h"

template <class T>
using Parsed = std::expected<T, std::string_view>;

inline std::unexpected<std::string_view> Refuse(std::string_view message) {
  return std::unexpected{message};
}
