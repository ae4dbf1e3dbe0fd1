// The flash driver that a BIOS image for this board carries. It knows the image that it came with
// only by what it was built with; it checks an image against that and the board before it writes
// one onto the board's flash part.
#pragma once

#include "platform/base.h"

namespace flash_driver {

struct Identity {
  std::string_view model;
  std::string_view version_major;
  std::string_view version_minor;
  std::string_view date;
  uint64_t image_size = 0;
};

// Ends every image: the CRC-32 of all the bytes before it.
inline constexpr size_t kChecksumSize = sizeof(uint32_t);

enum Result : uint32_t { Ok = 0, NotForThisBoard, Damaged, NoFlash, WriteFailed };

Status InstallFlashDriver(const Identity& identity);

}  // namespace flash_driver
