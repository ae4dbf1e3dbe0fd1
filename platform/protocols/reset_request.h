// A reset that a platform driver wants performed once the logo is up.
#pragma once

#include <cstdint>

#include "platform/base.h"

struct ResetRequestProtocol {
  static constexpr Guid kGuid{"6CECD5BB-28B5-479A-9532-699B9A0912DE"};

  uint8_t pending;
  uint8_t reset_type;
};
