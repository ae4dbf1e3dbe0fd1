// The disk controller's service for sending ATA commands to its drives.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/base.h"

struct AtaCommandProtocol {
  static constexpr Guid kGuid{"B2FA4764-3B6E-43D3-91DF-87D15A3E5668"};

  struct Device {
    bool present;
    uint16_t identify[256];
  };

  struct Registers {
    uint16_t features;
    uint16_t sector_count;
    uint64_t lba;
    uint8_t device;
    uint8_t command;
  };

  Device* devices;
  size_t device_count;
  // For commands that transfer no data.
  Status (*SendCommand)(Device* device, const Registers* registers);
};
