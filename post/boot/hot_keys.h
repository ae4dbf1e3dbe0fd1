// Key#### variables, which bind a key combination to a boot option.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "platform/key.h"
#include "platform/variable.h"

namespace post {

// Announces the support for hot keys in "BootOptionSupport"; they are read when first needed.
void LoadBootOptionHotKeys();

// Replaces the hot keys by those among the variables whose boot option is still as they saw it.
void ReadBootOptionHotKeys(std::span<const VariableName> variables);

std::optional<uint16_t> FindHotKeyOption(const KeyRecord& key);

}  // namespace post
