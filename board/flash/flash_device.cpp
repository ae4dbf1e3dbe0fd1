#include "board/flash/flash_device.h"

#include <cstring>

#include "board/guids.h"
#include "platform/protocol.h"
#include "platform/protocols/flash_device.h"
#include "platform/settings.h"
#include "platform/variable.h"

namespace board {
namespace {

constexpr uint8_t kErased = 0xFF;

struct Flash {
  FlashDeviceProtocol protocol;
  ByteVector cells;
};

Flash& TheFlash() {
  static Flash flash{};
  return flash;
}

bool WriteFails(uint64_t block) {
  const auto first_failing = GetVariableAs<uint32_t>(kFlashFaultVariable, kBoardGuid);
  return first_failing && block >= *first_failing;
}

Status Read(FlashDeviceProtocol*, uint64_t offset, size_t size, void* buffer) {
  const ByteVector& cells = TheFlash().cells;
  if (offset > cells.size() || size > cells.size() - offset) return Status::InvalidParameter;
  std::memcpy(buffer, cells.data() + offset, size);
  return Status::Success;
}

Status WriteBlock(FlashDeviceProtocol*, uint64_t offset, const void* data) {
  ByteVector& cells = TheFlash().cells;
  constexpr size_t kBlock = FlashDeviceProtocol::kBlockSize;
  if (offset % kBlock != 0 || offset > cells.size() - kBlock) return Status::InvalidParameter;
  if (WriteFails(offset / kBlock)) {
    // An erase that went through and a program that did not.
    std::memset(cells.data() + offset, kErased, kBlock);
    return Status::DeviceError;
  }
  std::memcpy(cells.data() + offset, data, kBlock);
  return Status::Success;
}

}  // namespace

Status InstallFlashDevice() {
  Flash& flash = TheFlash();
  flash.cells.assign(settings::kFlashSize, kErased);
  flash.protocol = {settings::kFlashSize, settings::kModel.data(), Read, WriteBlock};
  return InstallProtocol(&flash.protocol);
}

Bytes FlashContents() { return TheFlash().cells; }

}  // namespace board
