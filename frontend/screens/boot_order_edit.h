// A boot order that the user rearranges by dragging the rows of a list.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "frontend/elements/element_template.h"
#include "platform/base.h"

namespace frontend {

using BootOrder = std::vector<uint16_t>;

// The order as last dragged, until it is saved or dropped.
std::optional<BootOrder>& BootOrderEditBuffer();

// `order` with the options that have a row in their new sequence `shown`. They move among their
// own places only, so hidden and disabled entries stay where they are and no entry is made up.
BootOrder ReorderShownOptions(std::span<const uint16_t> order, std::span<const uint16_t> shown);

// The option's description; empty for an option that is gone.
String BootOptionName(uint16_t number);

// The looks of a boot option's row, one for each kind of device.
struct BootRowStyles {
  StyleKey disk;
  StyleKey floppy;
  StyleKey optical;
  StyleKey usb;
};
// A row that names the option, in the look of its device.
ElementTemplate BootOptionRow(uint16_t number, const BootRowStyles& styles);

// Gives the rows of a reorderable list, which have their controls, the ids that they stand for, so
// that a drop reports what moved.
void NumberRows(ElementNode& list, std::span<const uint16_t> ids);

}  // namespace frontend
