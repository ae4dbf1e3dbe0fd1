// The framework's OEM badging protocol: images that other drivers add to the quiet-boot screen.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/protocols/post_manager.h"

struct OemBadgingProtocol {
  static constexpr Guid kGuid{"170E13C0-BF1B-4218-871D-2ABDC6F887BC"};

  // Advances `instance`, and fails behind the last image. The caller frees the image.
  Status (*GetImage)(OemBadgingProtocol*, uint32_t* instance, uint32_t* format, uint8_t** image,
                     size_t* size, Placement* placement, int64_t* x, int64_t* y);
};
