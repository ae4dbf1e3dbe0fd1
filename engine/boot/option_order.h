// "BootOrder" and "DriverOrder". The stores keep an active bit in each option; the cache shows a
// disabled option as a marker in the list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/base.h"

namespace engine {

enum class OptionKind { Boot, Driver };

// The option numbers of "BootOrder" or "DriverOrder".
using OptionOrder = std::vector<uint16_t>;

// Puts `value` at `position` of a list of enabled entries followed by markers, and keeps it such a
// list: disabling closes the gap, enabling joins the enabled entries, anything else swaps.
void ChoosePriority(std::span<uint16_t> slots, size_t position, uint16_t value, uint16_t marker);

// ChoosePriority on a cached order, whose hidden options stay where they are.
ByteVector MoveOrderEntry(OptionKind kind, Bytes cached, size_t offset, uint16_t value);
// Turns a stored order into its cached form.
void MarkDisabledOptions(OptionKind kind, ByteVector& value);
// Stores a cached order: the options' active bits, then the list with real numbers only.
Status SaveOptionOrder(OptionKind kind, Bytes cached);

}  // namespace engine
