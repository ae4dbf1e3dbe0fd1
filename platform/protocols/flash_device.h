// The board's flash part, as its flash driver reaches it.
#pragma once

#include "platform/base.h"

struct FlashDeviceProtocol {
  static constexpr Guid kGuid{"38E4D922-125C-4294-A5C7-B9D3B9DE4880"};
  static constexpr size_t kBlockSize = 16 * 1024;

  uint64_t size;
  const char* model;  // Of the board that the part sits on.
  Status (*Read)(FlashDeviceProtocol*, uint64_t offset, size_t size, void* buffer);
  // Erases the block at `offset` and writes `kBlockSize` bytes into it.
  Status (*WriteBlock)(FlashDeviceProtocol*, uint64_t offset, const void* data);
};
