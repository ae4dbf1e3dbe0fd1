#include "board/flash_driver/flash_driver.h"

#include <string>

#include "platform/byte_reader.h"
#include "platform/firmware.h"
#include "platform/protocol.h"
#include "platform/protocols/flash.h"
#include "platform/protocols/flash_device.h"

namespace flash_driver {
namespace {

constexpr size_t kVolumeSignatureOffset = 40;
constexpr uint32_t kVolumeSignature = 0x4856465F;  // "_FVH"

struct Driver {
  std::string model;
  std::string version_major;
  std::string version_minor;
  std::string date;
  std::string error_text;
  uint32_t options = 0;
  uint32_t blocks_left = 0;
  FlashInfoBlock info{};
  FlashProtocol protocol{};
};

Driver& TheDriver() {
  // The flash driver's state, from its entry until it is unloaded.
  static Driver driver;
  return driver;
}

uint32_t Fail(Result result, std::string_view text) {
  Driver& driver = TheDriver();
  driver.error_text = text;
  driver.info.error_text = driver.error_text.c_str();
  return result;
}

bool ChecksumHolds(Bytes image) {
  const Bytes body = image.first(image.size() - kChecksumSize);
  uint32_t crc = 0;
  if (Failed(BootServices().CalculateCrc32(body.data(), body.size(), &crc))) return false;
  return ReadAt<uint32_t>(image, body.size()).value_or(~crc) == crc;
}

uint32_t Check(const void* image, FlashDeviceProtocol*& flash) {
  const Driver& driver = TheDriver();
  flash = LocateProtocol<FlashDeviceProtocol>();
  if (!flash) return Fail(NoFlash, "No flash part was found.");
  if (!image || driver.model != flash->model)
    return Fail(NotForThisBoard, "This BIOS is not meant for this board.");
  const Bytes bytes{static_cast<const uint8_t*>(image), driver.info.image_size};
  if (bytes.size() != flash->size || bytes.size() % FlashDeviceProtocol::kBlockSize != 0)
    return Fail(NotForThisBoard, "This BIOS does not fit the flash part.");
  if (ReadAt<uint32_t>(bytes, kVolumeSignatureOffset).value_or(0) != kVolumeSignature ||
      !ChecksumHolds(bytes)) {
    return Fail(Damaged, "The BIOS image is damaged.");
  }
  return Ok;
}

uint32_t Validate(const void* image, FlashProgressCallback, uint64_t) {
  FlashDeviceProtocol* flash = nullptr;
  return Check(image, flash);
}

uint32_t Flash(const void* image, FlashProgressCallback progress, uint64_t) {
  Driver& driver = TheDriver();
  FlashDeviceProtocol* flash = nullptr;
  if (const uint32_t refused = Check(image, flash)) return refused;
  constexpr size_t kBlock = FlashDeviceProtocol::kBlockSize;
  const auto* bytes = static_cast<const uint8_t*>(image);
  const auto blocks = static_cast<uint32_t>(flash->size / kBlock);
  driver.blocks_left = blocks;  // The caller reads the count before the call.
  for (uint32_t block = 0; block < blocks; ++block) {
    if (Failed(flash->WriteBlock(flash, uint64_t{block} * kBlock, bytes + size_t{block} * kBlock)))
      return Fail(WriteFailed, "Writing the flash failed.");
    --driver.blocks_left;
    if (progress) progress();
  }
  return Ok;
}

}  // namespace

Status InstallFlashDriver(const Identity& identity) {
  Driver& driver = TheDriver();
  driver.model = identity.model;
  driver.version_major = identity.version_major;
  driver.version_minor = identity.version_minor;
  driver.date = identity.date;
  driver.error_text.clear();
  driver.blocks_left = static_cast<uint32_t>(identity.image_size / FlashDeviceProtocol::kBlockSize);
  driver.info = {.signature = FlashInfoBlock::kSignature,
                 .revision = 1,
                 .image_size = identity.image_size,
                 .version_major = driver.version_major.c_str(),
                 .version_minor = driver.version_minor.c_str(),
                 .date = driver.date.c_str(),
                 .options = &driver.options,
                 .blocks_left = &driver.blocks_left,
                 .model = driver.model.c_str(),
                 .error_text = driver.error_text.c_str()};
  driver.protocol = {FlashProtocol::kRevision, &driver.info, Flash, Validate};
  return InstallProtocol(&driver.protocol);
}

}  // namespace flash_driver
