// The platform's password policy. Only the two named bytes are known.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/base.h"

struct PasswordPolicyProtocol {
  static constexpr Guid kGuid{"0302CB4F-AF05-4A16-99A9-31ADCF870890"};

  uint8_t enabled;
  uint8_t reserved[68];
  uint8_t prompt_at_boot;  // 1: ask for the password although the policy is enabled.
};
static_assert(offsetof(PasswordPolicyProtocol, prompt_at_boot) == 69);
