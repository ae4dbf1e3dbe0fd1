#include "board/flash/flash_device.h"

#include <cstring>

#include "board/guids.h"
#include "platform/debug.h"
#include "platform/firmware.h"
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
  // The simulated flash part, one for the board.
  static Flash flash{};
  return flash;
}

bool WriteFails(uint64_t block) {
  const auto first_failing = GetVariableAs<uint32_t>(kFlashFaultVariable, kBoardGuid);
  return first_failing && block >= *first_failing;
}

// The part forgets everything at a reset, so a writer that wants to see what was written looks
// for this line in the debug output.
void ReportContents() {
  uint32_t crc = 0;
  const ByteVector& cells = TheFlash().cells;
  if (Succeeded(BootServices().CalculateCrc32(cells.data(), cells.size(), &crc)))
    DebugPrint("board: the flash holds %d bytes with the CRC-32 %08X", cells.size(), crc);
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
  if (offset + kBlock == cells.size()) ReportContents();
  return Status::Success;
}

}  // namespace

Status InstallFlashDevice() {
  Flash& flash = TheFlash();
  flash.cells.assign(settings::kFlashSize, kErased);
  // The model is a string literal, so its text ends in a zero.
  // NOLINTNEXTLINE(bugprone-suspicious-stringview-data-usage)
  flash.protocol = {settings::kFlashSize, settings::kModel.data(), Read, WriteBlock};
  return InstallProtocol(&flash.protocol);
}

Bytes FlashContents() { return TheFlash().cells; }

}  // namespace board
