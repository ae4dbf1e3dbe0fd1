#include "board/qemu/volume.h"

#include "platform/efi/system.h"
#include "platform/firmware.h"

asm(R"(
  .section .rdata, "dr"
  .balign 16
board_volume:
  .incbin "board/volume.fv"
board_volume_end:
  .text
)");
extern "C" const uint8_t board_volume[], board_volume_end[];

namespace board {
namespace {

struct DxeServices {
  static constexpr Guid kGuid{"05AD34BA-6F02-4214-952E-4DA0398E2BB9"};

  efi::TableHeader header;
  void* memory_and_io_space_services[13];
  Status (*Dispatch)();
  void* Schedule;
  void* Trust;
  Status (*ProcessFirmwareVolume)(const void* volume, size_t size, efi::Handle* handle);
};

DxeServices* Dxe() { return static_cast<DxeServices*>(FindConfigurationTable(DxeServices::kGuid)); }

}  // namespace

Status PublishVolume() {
  if (!Dxe()) return Status::Unsupported;
  efi::Handle handle = nullptr;
  return Dxe()->ProcessFirmwareVolume(board_volume, board_volume_end - board_volume, &handle);
}

Status DispatchVolume() { return Dxe()->Dispatch(); }

}  // namespace board
