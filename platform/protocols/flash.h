// The flash driver that every BIOS image carries, and the protocol through which setup drives it.
#pragma once

#include <cstdint>

#include "platform/base.h"

// The firmware file of the flash driver in a BIOS image; its PE32 section is the driver.
inline constexpr Guid kFlashDriverFileGuid{"26FE38FC-6AFD-490A-86AE-A2AEBA5B8156"};

// Opens a BIOS image that travels behind a capsule header.
inline constexpr Guid kFirmwareCapsuleHeaderGuid{"DA139C2A-3B33-4DE2-9A6E-F77842FFD5EE"};

struct [[gnu::packed]] FirmwareCapsuleHeader {
  Guid guid;             // kFirmwareCapsuleHeaderGuid
  uint32_t header_size;  // Of the whole capsule header; the UEFI capsule's field.
  uint32_t flags;
  uint32_t image_size;    // The whole capsule, header included.
  uint16_t image_offset;  // Where the BIOS image starts.
  uint16_t reserved;
};
static_assert(sizeof(FirmwareCapsuleHeader) == 32);

// What a flash driver tells of the image that it came with. The texts are ASCII.
struct [[gnu::packed]] FlashInfoBlock {
  static constexpr uint32_t kSignature = 0x4249465F;  // "_FIB"
  // The only options that a flash driver knows: keep the boot block, verify after writing.
  static constexpr uint32_t kDefaultOptions = 0x00040101;

  uint32_t signature;
  uint32_t revision;
  uint64_t image_size;  // Of the BIOS image that the driver writes, capsule header not counted.
  uint8_t reserved1[9];
  const char* version_major;
  const char* version_minor;
  uint8_t reserved2[8];
  const char* date;
  uint8_t reserved3[4];
  uint32_t* options;
  // Counts down, from the number of blocks to write to 0, while the driver writes.
  uint32_t* blocks_left;
  const char* model;
  const char* error_text;  // Why the last call failed.
};
static_assert(offsetof(FlashInfoBlock, version_major) == 0x19);
static_assert(offsetof(FlashInfoBlock, version_minor) == 0x21);
static_assert(offsetof(FlashInfoBlock, date) == 0x31);
static_assert(offsetof(FlashInfoBlock, options) == 0x3D);
static_assert(offsetof(FlashInfoBlock, blocks_left) == 0x45);
static_assert(offsetof(FlashInfoBlock, model) == 0x4D);
static_assert(offsetof(FlashInfoBlock, error_text) == 0x55);

using FlashProgressCallback = void (*)();

// The calls take the BIOS image without its capsule header, `FlashInfoBlock::image_size` bytes
// long, and return 0 for success.
struct FlashProtocol {
  static constexpr Guid kGuid{"87D4C966-0B3D-486B-8D53-E5D1C9D82E40"};
  static constexpr uint64_t kRevision = 1;
  // The last argument of both calls.
  static constexpr uint64_t kBlockKilobytes = 16;

  uint64_t revision;
  FlashInfoBlock* info;
  // Calls back after each block.
  uint32_t (*Flash)(const void* image, FlashProgressCallback progress, uint64_t block_kilobytes);
  // Whether the image is whole and meant for this board.
  uint32_t (*Validate)(const void* image, FlashProgressCallback progress, uint64_t block_kilobytes);
};
static_assert(sizeof(FlashProtocol) == 32);
