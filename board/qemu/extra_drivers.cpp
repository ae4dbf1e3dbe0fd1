#include "board/qemu/extra_drivers.h"

#include "platform/byte_reader.h"
#include "platform/debug.h"
#include "platform/firmware.h"
#include "platform/hardware.h"

namespace board {
namespace {

// QEMU's firmware configuration device. Its numbers are big-endian.
constexpr uint16_t kSelectorPort = 0x510;
constexpr uint16_t kDataPort = 0x511;
constexpr uint16_t kDirectoryItem = 0x19;

struct DirectoryEntry {
  uint32_t size;
  uint16_t item;
  uint16_t reserved;
  char name[56];
};
static_assert(sizeof(DirectoryEntry) == 64);

void Select(uint16_t item) { asm volatile("outw %0, %1" : : "a"(item), "Nd"(kSelectorPort)); }

void ReadSelected(MutableBytes buffer) {
  for (uint8_t& byte : buffer) byte = hardware::InPort8(kDataPort);
}

Result<ByteVector> ReadConfigurationFile(std::string_view name) {
  Select(kDirectoryItem);
  uint32_t count = 0;
  ReadSelected(AsMutableBytes(count));
  for (count = std::byteswap(count); count > 0; --count) {
    DirectoryEntry entry;
    ReadSelected(AsMutableBytes(entry));
    if (AsciiField(AsBytes(entry.name)) != name) continue;

    ByteVector content(std::byteswap(entry.size));
    Select(std::byteswap(entry.item));
    ReadSelected(content);
    return content;
  }
  return Status::NotFound;
}

Status StartImage(Bytes file) {
  efi::Handle image = nullptr;
  TRY(BootServices().LoadImage(false, ImageHandle(), nullptr, file.data(), file.size(), &image));
  return BootServices().StartImage(image, nullptr, nullptr);
}

}  // namespace

bool StartExtraDrivers() {
  for (int number = 0;; ++number) {
    const auto file = ReadConfigurationFile(Format("opt/board/driver%d", number));
    if (!file) return number > 0;
    DebugPrint("board: driver %d returned %r", number, StartImage(*file));
  }
}

}  // namespace board
