#include "platform/firmware.h"

#include <algorithm>

namespace {

struct {
  efi::Handle image = nullptr;
  efi::SystemTable* system_table = nullptr;
} constinit attached;

}  // namespace

void AttachFirmware(efi::Handle image, efi::SystemTable* system_table) {
  attached = {image, system_table};
}

bool HasFirmware() { return attached.system_table != nullptr; }

efi::Handle ImageHandle() { return attached.image; }
efi::SystemTable& SystemTable() { return *attached.system_table; }
efi::BootServices& BootServices() { return *SystemTable().boot_services; }
efi::RuntimeServices& RuntimeServices() { return *SystemTable().runtime_services; }

void* FindConfigurationTable(const Guid& guid) {
  const efi::SystemTable& system = SystemTable();
  for (const auto& entry : std::span{system.configuration_table, system.number_of_table_entries}) {
    if (entry.vendor_guid == guid) return entry.vendor_table;
  }
  return nullptr;
}

efi::Tpl CurrentTpl() {
  const efi::Tpl level = BootServices().RaiseTpl(efi::Tpl::HighLevel);
  BootServices().RestoreTpl(level);
  return level;
}

// Raising to the highest level tells the current one; one step down then reaches the level.
TplScope::TplScope(efi::Tpl level) : previous_(BootServices().RaiseTpl(efi::Tpl::HighLevel)) {
  if (level < efi::Tpl::HighLevel) BootServices().RestoreTpl(std::max(level, previous_));
}

TplScope::~TplScope() { BootServices().RestoreTpl(previous_); }

ApplicationTplScope::ApplicationTplScope()
    : previous_(BootServices().RaiseTpl(efi::Tpl::HighLevel)) {
  BootServices().RestoreTpl(efi::Tpl::Application);
}

ApplicationTplScope::~ApplicationTplScope() {
  if (previous_ != efi::Tpl::Application) BootServices().RaiseTpl(previous_);
}
