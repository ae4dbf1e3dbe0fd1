#include "frontend/screens/lumo_boot_priority.h"

#include <algorithm>

#include "engine/boot/boot_option_record.h"
#include "engine/services/engine_service.h"
#include "engine/state.h"
#include "engine/variables/variable_cache.h"
#include "frontend/screens/boot_order_edit.h"
#include "frontend/screens/lumo_page.h"
#include "platform/byte_reader.h"
#include "platform/protocol.h"
#include "resources/string_id.h"
#include "resources/styles/lumo_page.h"

namespace frontend {
namespace {

namespace lumo = style::lumo;

// Whether the list has the whole column; it lasts as long as the run, as the page does.
bool boot_list_tall = false;
// The options that the rows were built for, in their order.
BootOrder shown_boot_options;

// The order as the user has arranged it so far.
BootOrder CurrentBootOrder() {
  if (const std::optional<BootOrder>& edited = BootOrderEditBuffer()) return *edited;
  return ReadArray<uint16_t>(engine::CopyCachedVariable(engine::variable::kBootOrder));
}

bool IsShownBootOption(uint16_t number) {
  if (number == engine::OrderDisabledMarkers().boot_order) return false;
  const engine::BootOptionRecord* option = engine::FindBootOption(number);
  return option && !option->IsHidden();
}

BootOrder ShownBootOptions() {
  BootOrder shown;
  std::ranges::copy_if(CurrentBootOrder(), std::back_inserter(shown), IsShownBootOption);
  return shown;
}

constexpr BootRowStyles kBootRowStyles{lumo::kDiskRow, lumo::kFloppyRow, lumo::kOpticalRow,
                                       lumo::kUsbRow};

// Each row carries its option number (NumberBootRows), so a drop tells which options moved, and
// the entries without a row keep their places.
void OnBootRowsDropped(const ActionEvent& event) {
  if (event.order.empty()) return;
  BootOrderEditBuffer() = ReorderShownOptions(CurrentBootOrder(), event.order);
}

ElementTemplate BootList() {
  return {ElementType::ReorderList,
          lumo::kBootList,
          ValueKind::IdList,
          {.value = [] { return Value{ShownBootOptions()}; }, .on_activate = OnBootRowsDropped}};
}

// Gives the boot priority panel the whole column, or shares it with the tuning panel again.
void OnSwitchAllButton() {
  ElementNode* tuning = LumoWindow().FindNodeByKey(lumo::kTuningPanel);
  ElementNode* panel = LumoWindow().FindNodeByKey(lumo::kBootPanel);
  ElementNode* list = LumoWindow().FindNodeByKey(lumo::kBootList);
  if (!tuning || !panel || !list) return;
  const bool tall = boot_list_tall = !boot_list_tall;
  tuning->SetHidden(tall);
  const int grown = lumo::kBootPanelTallHeight - lumo::kBootPanelHeight;
  panel->SetAttribute({style::Attr::Y, tall ? lumo::kBootPanelTallY : lumo::kBootPanelY});
  panel->SetAttribute(
      {style::Attr::Height, tall ? lumo::kBootPanelTallHeight : lumo::kBootPanelHeight});
  list->SetAttribute({style::Attr::Height, lumo::kBootListHeight + (tall ? grown : 0)});
  LumoWindow().Refresh();
}

void BuildRows(BootOrder shown) {
  ElementNode* list = LumoWindow().FindNodeByKey(lumo::kBootList);
  if (!list) return;
  list->RemoveChildNodes();
  shown_boot_options = std::move(shown);
  for (const uint16_t number : shown_boot_options)
    AppendElement(*list, BootOptionRow(number, kBootRowStyles));
  list->RequestUpdate(UpdateState::Rebuild);
}

}  // namespace

ElementTemplate BootPriorityPanel() {
  boot_list_tall = false;
  // clang-format off
  return Page(lumo::kBootPanel, {
      Label(lumo::kBootTitle, StringId::LumoBootPriority),
      Button(lumo::kSwitchAll, StringId::LumoSwitchAll, OnSwitchAllButton),
      Image(lumo::kBootRule),
      Label(lumo::kBootHint, StringId::LumoBootPriorityHint),
      BootList(),
  });
  // clang-format on
}

void NumberBootRows() {
  ElementNode* list = LumoWindow().FindNodeByKey(lumo::kBootList);
  if (!list) return;
  // The list's own numbering would follow the rows as they lie, which after a drag is no longer
  // the order they were made in.
  NumberRows(*list, shown_boot_options);
}

void BuildBootPriorityRows() { BuildRows(ShownBootOptions()); }

void FollowStoredBootOrder() {
  if (BootOrderEditBuffer()) return;
  BootOrder shown = ShownBootOptions();
  if (shown == shown_boot_options) return;
  BuildRows(std::move(shown));
  LumoWindow().Refresh();
  NumberBootRows();
}

void SaveBootPriority() {
  std::optional<BootOrder>& edited = BootOrderEditBuffer();
  if (!edited) return;
  // Copied once: a later edit of the order on a setup page, or F2, must not be undone by it.
  const BootOrder order = *std::exchange(edited, std::nullopt);
  engine::VariableArray& cache = engine::VariableCache();
  if (engine::variable::kBootOrder >= cache.size()) return;
  ByteVector& cached = cache[engine::variable::kBootOrder];
  if (cached.size() != order.size() * sizeof(uint16_t)) return;
  std::ranges::copy(ElementBytes(order), cached.begin());
  engine::State().values_changed = true;
}

}  // namespace frontend
