// The colour escape sequence of display strings: ESC [ n ; n ; n m.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/base.h"

namespace engine {

// Of two numbers the second is `last`; a single one is `last` too.
struct AnsiColours {
  size_t end = 0;  // the index of the "m"
  std::optional<uint8_t> first;
  std::optional<uint8_t> second;
  std::optional<uint8_t> last;
};

// The sequence that the text starts with, if any.
std::optional<AnsiColours> ApplyAnsiColours(StringView text);

}  // namespace engine
