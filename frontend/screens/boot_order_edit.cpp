#include "frontend/screens/boot_order_edit.h"

#include <algorithm>

#include "engine/boot/boot_option_record.h"
#include "frontend/elements/element_node.h"

namespace frontend {

std::optional<BootOrder>& BootOrderEditBuffer() {
  // The one edit in progress, made on first use and reached only through this function.
  static std::optional<BootOrder> edited;
  return edited;
}

BootOrder ReorderShownOptions(std::span<const uint16_t> order, std::span<const uint16_t> shown) {
  std::vector<size_t> places;
  BootOrder options;
  for (const uint16_t option : shown) {
    const size_t place = std::ranges::find(order, option) - order.begin();
    if (place == order.size() || std::ranges::find(places, place) != places.end()) continue;
    places.push_back(place);
    options.push_back(option);
  }
  std::ranges::sort(places);

  BootOrder reordered{order.begin(), order.end()};
  for (size_t i = 0; i < places.size(); ++i) reordered[places[i]] = options[i];
  return reordered;
}

String BootOptionName(uint16_t number) {
  const engine::BootOptionRecord* option = engine::FindBootOption(number);
  return option ? option->name : String{};
}

void NumberRows(ElementNode& list, std::span<const uint16_t> ids) {
  const auto rows = list.children();
  for (size_t i = 0; i < rows.size() && i < ids.size(); ++i) {
    if (toolkit::CControlBase* control = rows[i]->control()) control->SetItemId(ids[i]);
  }
}

}  // namespace frontend
