// The driver's own copy of the Boot#### and Driver#### options.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/boot/boot_option_record.h"
#include "engine/boot/option_order.h"
#include "platform/base.h"

namespace post {

using engine::BootOptionRecord;
using engine::FindBootOption;
using engine::FindDriverOption;
using engine::OptionKind;

// In the order in which the variable store lists the options.
std::vector<BootOptionRecord>& BootOptionList();
std::vector<BootOptionRecord>& DriverOptionList();
std::vector<BootOptionRecord>& OptionList(OptionKind kind);

// Reads both lists and the hot keys and, outside the fast flow, normalises the stored orders.
Status BuildBootOptionLists();

// The name to show: for a legacy option, that of the first device of its group.
String GetBootOptionName(const BootOptionRecord& option);

// The stored "BootOrder"; empty when there is none.
engine::OptionOrder ReadBootOrder();

// Swaps each hidden option of `order` with the first visible one behind it.
void MoveHiddenOptionsBack(OptionKind kind, std::span<uint16_t> order);

}  // namespace post
