// The values that the memory controller uses now, shown beside the questions that set them.
#pragma once

#include <optional>

#include "platform/base.h"
#include "platform/efi/hii.h"

namespace frontend {

inline constexpr uint8_t kVoltageTileLevel = 255;

// For a question with live values, the level of its last tile: the channels count from 0.
std::optional<uint8_t> LookupQuestionInTimingTables(StringId prompt);

std::optional<String> FormatMemoryDetailText(StringId prompt, uint8_t level);

// A termination or drive strength that the memory controller reports through its indirect
// registers, as a five-character text. None when the controller does not answer.
std::optional<String> GetTimingText(StringId prompt, uint8_t level);

}  // namespace frontend
