// What a control may hold: a table of options, or the limits of a text or a number.
#pragma once

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

#include "platform/base.h"
#include "toolkit/controls/value.h"

namespace toolkit {

struct OptionTable {
  std::vector<String> options;
  std::optional<String> title;  // A combo box shows it in place of the chosen option.
};

struct TextLimits {
  uint16_t minimum_length = 0;
  uint16_t maximum_length = 0;
};

// The control reads the limits at the width and with the sign of its value kind.
struct NumberLimits {
  uint64_t minimum = 0;
  uint64_t maximum = 0;
  uint64_t step = 0;
  NumberDisplay display = NumberDisplay::SignedDecimal;
};

using OptionData = std::variant<std::monostate, OptionTable, TextLimits, NumberLimits>;

inline NumberDisplay DisplayOf(const OptionData& options) {
  const auto* limits = std::get_if<NumberLimits>(&options);
  return limits ? limits->display : NumberDisplay::SignedDecimal;
}

// The record that an element asks its screen for. A control needs no telling: it sees the kind in
// the OptionData that it is given.
enum class OptionKind : uint32_t {
  None = 0,
  TextLimits = 201,
  Table = 202,
  Signed8 = 204,
  Signed16,
  Signed32,
  Signed64,
  Unsigned8,
  Unsigned16,
  Unsigned32,
  Unsigned64,
  Progress,
};

}  // namespace toolkit
