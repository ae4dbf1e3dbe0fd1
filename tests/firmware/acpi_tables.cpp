#include "tests/firmware/acpi_tables.h"

#include "tests/firmware/service.h"

namespace fake {

AcpiTables::AcpiTables() {
  protocol_.owner = this;
  protocol_.InstallAcpiTable = [](efi::AcpiTableProtocol* self, const void* table, size_t size,
                                  size_t* key) {
    TRY(Called("InstallAcpiTable"));
    if (!table || size < sizeof(efi::AcpiTableHeader) || !key) return Status::InvalidParameter;
    AcpiTables& tables = *static_cast<Protocol*>(self)->owner;
    *key = tables.next_key_++;
    tables.tables[*key] = ToVector(Bytes{static_cast<const uint8_t*>(table), size});
    return Status::Success;
  };
  protocol_.UninstallAcpiTable = [](efi::AcpiTableProtocol* self, size_t key) {
    TRY(Called("UninstallAcpiTable"));
    return static_cast<Protocol*>(self)->owner->tables.erase(key) ? Status::Success
                                                                  : Status::NotFound;
  };
  Firmware::Get();
  Must(InstallProtocol(handle_, static_cast<efi::AcpiTableProtocol*>(&protocol_)), "install");
}

AcpiTables::~AcpiTables() {
  Must(UninstallProtocol(handle_, static_cast<efi::AcpiTableProtocol*>(&protocol_)), "uninstall");
}

const ByteVector* AcpiTables::Find(std::string_view signature) const {
  for (const auto& [key, table] : tables) {
    if (std::string_view{reinterpret_cast<const char*>(table.data()), 4} == signature)
      return &table;
  }
  return nullptr;
}

}  // namespace fake
