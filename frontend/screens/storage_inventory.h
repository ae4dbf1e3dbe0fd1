// The disks on the SATA ports and the M.2 socket, one row of text each.
#pragma once

#include <optional>

#include "platform/base.h"

namespace frontend {

inline constexpr size_t kM2Row = 6;

// The reference board runs an emulated family-17h processor, which names no package, and has its
// SATA controller on the root bus.
enum class KnownProcessor : uint8_t { Family15h, Family17hFirst, Family17hSecond, ReferenceBoard };

// How a disk is wired, as its path and its controller tell.
struct DiskWiring {
  enum class Path : uint8_t { Chipset, Processor };
  Path path = Path::Chipset;
  KnownProcessor processor = KnownProcessor::Family15h;
  bool ide_mode = false;     // the controller's subclass is IDE
  uint8_t pci_function = 0;  // of the disk's first PCI node
  uint32_t channel = 0;      // as the disk's Disk Info answers
  uint32_t device = 0;
  bool m2_strapped = false;  // the processor's SATA lanes go to the M.2 socket
};

// The row of the disk; none for a channel or port that this board does not have.
std::optional<size_t> StorageRowOf(const DiskWiring& wiring);

// A row's text from the disk's 512 bytes of ATA IDENTIFY data; an error when they are short.
Result<String> StorageRowText(size_t row, Bytes identify);
String EmptyStorageRow(size_t row);

// Rebuilds the rows that StorageRows() gives.
void BuildStorageInventory();

}  // namespace frontend
