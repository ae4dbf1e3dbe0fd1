// Which of the board's connectors a disk is plugged into.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/efi/system.h"

namespace post {

inline constexpr uint16_t kM2Socket = 6;

// The number printed on the board less one, or kM2Socket; none when that is not known.
std::optional<uint16_t> GetBoardSataPort(efi::Handle disk);

}  // namespace post
