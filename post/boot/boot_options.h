// The driver's own copy of the Boot#### and Driver#### options.
#pragma once

#include <algorithm>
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
BootOptionRecord* FindOption(OptionKind kind, uint16_t number);

// Reads both lists and the hot keys and, outside the fast flow, normalises the stored orders.
void BuildBootOptionLists();

// The name to show: for a legacy option, that of the first device of its group.
String GetBootOptionName(const BootOptionRecord& option);

// The stored "BootOrder"; empty when there is none.
engine::OptionOrder ReadBootOrder();
void WriteBootOrder(std::span<const uint16_t> order);

// Swaps each word that belongs at the back with the first one behind it that does not.
template <class Predicate>
void SwapToBack(std::span<uint16_t> words, Predicate belongs_back) {
  for (auto word = words.begin(); word != words.end(); ++word) {
    const auto front = std::find_if_not(word, words.end(), belongs_back);
    if (front == words.end()) return;
    std::iter_swap(word, front);
  }
}

void MoveHiddenOptionsBack(OptionKind kind, std::span<uint16_t> order);

// Writes one of the 16-bit counts from which the forms learn how many rows a list has.
void PublishCount(StringView name, const Guid& vendor, size_t count);

}  // namespace post
