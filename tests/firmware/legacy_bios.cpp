/*
 * Offers a legacy BIOS protocol for as long as the object lives: the constructor installs it and
 * the destructor uninstalls it. A test fills the boot table with AddDevice, GetBbsInfo hands that
 * table out, and LegacyBoot records the path and the priorities it finds there before returning
 * the preset status.
 */
#include "tests/firmware/legacy_bios.h"

#include "tests/firmware/service.h"

namespace fake {
namespace {

constexpr uint16_t kDescriptionSegment = 0x9000;  // Conventional memory, below the EBDA.
constexpr uint16_t kDescriptionRoom = 0x40;

}  // namespace

LegacyBios::LegacyBios() {
  // The functions receive only the protocol pointer; casting it to the derived Protocol leads back
  // to this object.
  protocol_.owner = this;
  protocol_.LegacyBoot = [](efi::LegacyBiosProtocol* self, const efi::DevicePathProtocol* path,
                            uint32_t, const void*) {
    TRY(Called("LegacyBoot"));
    LegacyBios& bios = *static_cast<Protocol*>(self)->owner;
    bios.boots.push_back(DevicePath::FromRaw(path));
    // Grows in step with `boots`, so the same index in both describes one attempt.
    std::vector<uint16_t>& priorities = bios.priorities.emplace_back();
    for (const efi::BbsTableEntry& entry : bios.table) {
      const uint16_t priority = entry.boot_priority;  // A packed field, copied first.
      priorities.push_back(priority);
    }
    The().clock.Poll();  // A failed legacy boot takes its time too.
    return bios.boot_status;
  };
  // Hands out pointers to the vectors themselves, so priorities the caller changes are what
  // LegacyBoot later records. Adding a device may move the table and invalidate them.
  protocol_.GetBbsInfo = [](efi::LegacyBiosProtocol* self, uint16_t* hdd_count,
                            efi::HddInfo** hdd_info, uint16_t* bbs_count,
                            efi::BbsTableEntry** bbs_table) {
    TRY(Called("GetBbsInfo"));
    LegacyBios& bios = *static_cast<Protocol*>(self)->owner;
    *hdd_count = static_cast<uint16_t>(bios.ide_channels.size());
    *hdd_info = bios.ide_channels.empty() ? nullptr : bios.ide_channels.data();
    *bbs_count = static_cast<uint16_t>(bios.table.size());
    *bbs_table = bios.table.empty() ? nullptr : bios.table.data();
    return Status::Success;
  };
  Firmware::Get();
  Must(InstallProtocol(handle_, static_cast<efi::LegacyBiosProtocol*>(&protocol_)), "install");
}

LegacyBios::~LegacyBios() {
  Must(UninstallProtocol(handle_, static_cast<efi::LegacyBiosProtocol*>(&protocol_)), "uninstall");
}

size_t LegacyBios::AddDevice(efi::BbsDeviceType type, efi::Handle handle) {
  table.push_back({.boot_priority = efi::kBbsUnprioritised, .device_type = type, .handle = handle});
  return table.size() - 1;
}

// Each entry has 0x40 bytes, so entry 2 lies at offset 0x80, address 0x90080. The text may have at
// most 63 characters, as its final zero needs room too. The entry must already be in the table.
void LegacyBios::Describe(size_t entry, std::string_view text) {
  const auto offset = static_cast<uint16_t>(entry * kDescriptionRoom);
  table.at(entry).description_segment = kDescriptionSegment;
  table.at(entry).description_offset = offset;
  const uint64_t address = uint64_t{kDescriptionSegment} * 16 + offset;
  for (size_t i = 0; i <= text.size(); ++i) {
    The().hardware.memory[address + i] = i < text.size() ? static_cast<uint8_t>(text[i]) : 0;
  }
}

}  // namespace fake
