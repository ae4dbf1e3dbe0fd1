#pragma once

#include <map>

#include "platform/efi/acpi.h"
#include "platform/efi/system.h"

namespace fake {

// The ACPI Table protocol, installed while the object lives. It keeps a copy of each table.
class AcpiTables {
 public:
  AcpiTables();
  AcpiTables(const AcpiTables&) = delete;
  ~AcpiTables();

  // The first table with the signature, if any.
  const ByteVector* Find(std::string_view signature) const;

  std::map<size_t, ByteVector> tables;  // By key.

 private:
  struct Protocol : efi::AcpiTableProtocol {
    AcpiTables* owner;
  };

  Protocol protocol_{};
  efi::Handle handle_ = nullptr;
  size_t next_key_ = 1;
};

}  // namespace fake
