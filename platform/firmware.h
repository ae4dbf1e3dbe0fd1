// The firmware's service tables, as the image was given them.
#pragma once

#include "platform/efi/system.h"

// The image's own entry. The runtime calls it once the tables are kept and statics constructed.
Status EfiMain(efi::Handle image, efi::SystemTable* system_table);

void AttachFirmware(efi::Handle image, efi::SystemTable* system_table);
bool HasFirmware();

efi::Handle ImageHandle();
efi::SystemTable& SystemTable();
efi::BootServices& BootServices();
efi::RuntimeServices& RuntimeServices();

// The vendor table with that GUID, or null.
void* FindConfigurationTable(const Guid& guid);

efi::Tpl CurrentTpl();

// Raises the task priority to at least `level` until the scope is left.
class [[nodiscard]] TplScope {
 public:
  explicit TplScope(efi::Tpl level);
  TplScope(const TplScope&) = delete;
  ~TplScope();

 private:
  efi::Tpl previous_;
};

// Drops to TPL_APPLICATION, whatever the caller holds, until the scope is left.
class [[nodiscard]] ApplicationTplScope {
 public:
  ApplicationTplScope();
  ApplicationTplScope(const ApplicationTplScope&) = delete;
  ~ApplicationTplScope();

 private:
  efi::Tpl previous_;
};
