#pragma once

#include <cstdint>

namespace toolkit {

// A disabled control is shown but takes no input.
enum class ControlState : uint8_t { Normal, Disabled, Hidden };

}  // namespace toolkit
