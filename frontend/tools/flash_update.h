// The steps of installing a BIOS image through the flash driver that the image carries: load the
// driver, let it judge the image, and have it write the image with a running count of its work.
#pragma once

#include <functional>

#include "platform/base.h"
#include "platform/protocols/flash.h"

namespace frontend {

// The BIOS image inside a file: behind its capsule header when it has a whole one, else all of it.
// Status::InvalidParameter when a capsule header points outside the data.
Result<Bytes> SkipCapsuleHeader(Bytes image);

// Finds the image's flash driver and starts it in place of any flash driver that ran before.
// Nothing is started that the firmware would not start; any failure leaves no driver behind.
Status LoadFlashDriverFromImage(Bytes image);

// The flash driver of the last image loaded, once it has accepted the image.
Result<FlashProtocol*> ValidateBiosImage(Bytes image);

// Told of the blocks written so far while the flash driver writes.
using FlashProgressDisplay = std::function<void(uint32_t done, uint32_t total)>;

// Has the flash driver of the last image loaded write an image that ValidateBiosImage accepted; it
// is not judged again. A failure brings the driver's reason, and leaves console input unlocked.
Status FlashBiosImage(Bytes image, const FlashProgressDisplay& display, String& message);

// Keeps keys from reaching setup while the flash is written, and drops those already typed.
void LockConsoleInput(bool extended_reset);

// The flash driver's fields, and its texts as UCS-2.
struct NewBiosInfo {
  std::string model;
  std::string version_major;
  std::string version_minor;
  std::string date;
};
NewBiosInfo ReadNewBiosInfo(const FlashProtocol& flash);

}  // namespace frontend
