#include "board/qemu/stock_menu.h"

#include <algorithm>

#include "board/boot/load_options.h"
#include "platform/contains.h"
#include "platform/debug.h"
#include "platform/variable.h"

namespace board {
namespace {

struct [[gnu::packed]] KeyOptionHead {
  uint32_t key_data;
  uint32_t boot_option_crc;
  uint16_t boot_option;
};

bool IsStockMenu(const LoadOption& option) {
  return option.IsHidden() &&
         Contains(option.path.Nodes(), efi::DevicePathKind::FirmwareFile, &DevicePathNode::kind);
}

void RemoveHotKeysOf(uint16_t boot_option) {
  for (const auto& [name, vendor] : ListVariables()) {
    if (vendor != efi::kGlobalVariableGuid || !name.starts_with(u"Key")) continue;
    const auto key = GetVariableAs<KeyOptionHead>(name, vendor);
    if (key && key->boot_option == boot_option) {
      ReportIfFailed(DeleteVariable(name, vendor), "board: stock menu key not removed");
    }
  }
}

}  // namespace

void RemoveStockMenuOption() {
  for (const LoadOption& option : kBootOptions.List()) {
    if (!IsStockMenu(option)) continue;
    RemoveHotKeysOf(option.number);
    ReportIfFailed(kBootOptions.Remove(option.number), "board: stock menu not removed");
  }
}

}  // namespace board
