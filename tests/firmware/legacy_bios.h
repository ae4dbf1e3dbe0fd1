#pragma once

#include <vector>

#include "platform/device_path.h"
#include "platform/efi/legacy_bios.h"

namespace fake {

// A Legacy BIOS, which the virtual machine lacks: its BBS table and IDE channels, and a record of
// the legacy boots. Installed while the object lives.
class LegacyBios {
 public:
  LegacyBios();
  LegacyBios(const LegacyBios&) = delete;
  ~LegacyBios();

  // An entry of the type on that handle, which may be null; returns its index.
  size_t AddDevice(efi::BbsDeviceType type, efi::Handle handle = nullptr);
  // Puts the ASCII text below 1 MB, where the entry's description address points.
  void Describe(size_t entry, std::string_view text);

  std::vector<efi::BbsTableEntry> table;
  std::vector<efi::HddInfo> ide_channels;

  // The path of each LegacyBoot call; the empty path for none.
  std::vector<DevicePath> boots;
  // The table's boot priorities at each of them.
  std::vector<std::vector<uint16_t>> priorities;
  Status boot_status = Status::Success;

 private:
  struct Protocol : efi::LegacyBiosProtocol {
    LegacyBios* owner;
  };

  Protocol protocol_{};
  efi::Handle handle_ = nullptr;
};

}  // namespace fake
