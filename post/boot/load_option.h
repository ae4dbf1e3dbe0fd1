// The variables that describe boot options and their hot keys.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/boot/boot_option_record.h"
#include "platform/base.h"
#include "platform/key.h"

namespace post {

// The #### of a name such as "Boot####", in either case; none for any other name.
std::optional<uint16_t> ParseOptionNumber(StringView name, StringView prefix);

// A Boot#### or Driver####. Fails when the description or a path node does not fit the value.
Result<engine::BootOptionRecord> ParseLoadOption(uint16_t number, Bytes value);

struct KeyOption {
  KeyCombination key;  // All keys of the variable, merged into one.
  uint16_t boot_option;
  uint32_t boot_option_crc;
};

// A Key####. Fails when it is too short for its keys.
Result<KeyOption> ParseKeyOption(Bytes value);

}  // namespace post
