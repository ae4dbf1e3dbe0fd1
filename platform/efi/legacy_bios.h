// The Compatibility Support Module's boot services and its table of bootable devices (BBS).
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/base.h"
#include "platform/efi/system.h"

namespace efi {

enum class BbsDeviceType : uint16_t {
  Floppy = 1,
  HardDisk,
  CdRom,
  Pcmcia,
  Usb,
  Network,
  Bev = 0x80,
};

// Boot priorities with a meaning of their own. Otherwise the lowest number boots first.
inline constexpr uint16_t kBbsDoNotBoot = 0xFFFC;
inline constexpr uint16_t kBbsLowestPriority = 0xFFFD;
inline constexpr uint16_t kBbsUnprioritised = 0xFFFE;
inline constexpr uint16_t kBbsIgnore = 0xFFFF;

struct [[gnu::packed]] BbsTableEntry {
  uint16_t boot_priority;
  uint32_t bus;
  uint32_t device;
  uint32_t function;
  uint8_t device_class;
  uint8_t device_subclass;
  uint32_t manufacturer_string;
  BbsDeviceType device_type;
  uint16_t status_flags;
  uint32_t boot_handler;
  uint16_t description_offset;  // With the segment, the real-mode address of an ASCII text.
  uint16_t description_segment;
  uint32_t init_reserved;
  uint32_t further_handlers[4];
  uint8_t assigned_drive_number;
  uint32_t interrupt_handlers[2];
  Handle handle;  // The two words that the table leaves to the firmware's vendor.
};
static_assert(sizeof(BbsTableEntry) == 69 && offsetof(BbsTableEntry, description_offset) == 28);

// One IDE channel.
struct [[gnu::packed]] HddInfo {
  uint16_t status;
  uint32_t bus;
  uint32_t device;
  uint32_t function;
  uint16_t command_base;
  uint16_t control_base;
  uint16_t bus_master_base;
  uint8_t irq;
  uint16_t identify[2][256];  // Master, then slave.
};
static_assert(sizeof(HddInfo) == 1045);

struct LegacyBiosProtocol {
  static constexpr Guid kGuid{"DB9A1E3D-45CB-4ABB-853B-E5387FDB2E2D"};

  void* Int86;
  void* FarCall86;
  void* CheckPciRom;
  void* InstallPciRom;
  Status (*LegacyBoot)(LegacyBiosProtocol*, const DevicePathProtocol* option,
                       uint32_t load_options_size, const void* load_options);
  void* UpdateKeyboardLedStatus;
  Status (*GetBbsInfo)(LegacyBiosProtocol*, uint16_t* hdd_count, HddInfo** hdd_info,
                       uint16_t* bbs_count, BbsTableEntry** bbs_table);
};

}  // namespace efi
