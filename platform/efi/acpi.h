// ACPI tables, and the boot-logo table among them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/base.h"

namespace efi {

// Entries of the system configuration table.
inline constexpr Guid kAcpi20TableGuid{"8868E871-E4F1-11D3-BC22-0080C73C8881"};
inline constexpr Guid kAcpi10TableGuid{"EB9D2D30-2D88-11D3-9A16-0090273FC14D"};
inline constexpr Guid kSmbiosEntryPointGuid{"EB9D2D31-2D88-11D3-9A16-0090273FC14D"};

struct [[gnu::packed]] AcpiTableHeader {
  char signature[4];
  uint32_t length;
  uint8_t revision;
  uint8_t checksum;  // Makes all bytes of the table sum to 0.
  char oem_id[6];
  char oem_table_id[8];
  uint32_t oem_revision;
  char creator_id[4];
  uint32_t creator_revision;
};

// "BGRT".
struct [[gnu::packed]] BootLogoTable {
  AcpiTableHeader header;
  uint16_t version;
  uint8_t displayed;
  uint8_t image_type;  // 0: a BMP file.
  uint64_t image_address;
  uint32_t image_x;
  uint32_t image_y;
};
static_assert(sizeof(BootLogoTable) == 56);

struct AcpiTableProtocol {
  static constexpr Guid kGuid{"FFE06BDD-6107-46A6-7BB2-5A9C7EC5275C"};

  // Publishes a copy.
  Status (*InstallAcpiTable)(AcpiTableProtocol*, const void* table, size_t size, size_t* key);
  Status (*UninstallAcpiTable)(AcpiTableProtocol*, size_t key);
};

}  // namespace efi
