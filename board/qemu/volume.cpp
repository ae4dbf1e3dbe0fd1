#include "board/qemu/volume.h"

#include "board/guids.h"
#include "board/volume_layout.h"
#include "platform/device_path.h"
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

efi::Handle volume_handle = nullptr;

}  // namespace

Status PublishVolume() {
  if (!Dxe()) return Status::Unsupported;
  return Dxe()->ProcessFirmwareVolume(board_volume, board_volume_end - board_volume,
                                      &volume_handle);
}

// The setup driver starts from its place in the volume, under the device path of its file there,
// which it reads its forms model from. The firmware's dispatcher would first read the image into
// a buffer of its own, which under this emulator costs about as much as placing it.
Status DispatchVolume() {
  static_assert(volume_layout::kDriverImageSize > 0, "the volume carries the setup driver");
  const auto volume_size = static_cast<size_t>(board_volume_end - board_volume);
  if (volume_layout::kDriverImageSize > volume_size ||
      volume_layout::kDriverImageOffset > volume_size - volume_layout::kDriverImageSize)
    return Status::VolumeCorrupted;
  DevicePath path = TRY(DevicePath::OfHandle(volume_handle));
  path.Append(efi::FirmwareFileNode{kSetupDriverFileGuid});
  efi::Handle image = nullptr;
  TRY(BootServices().LoadImage(false, ImageHandle(), path.Raw(),
                               board_volume + volume_layout::kDriverImageOffset,
                               volume_layout::kDriverImageSize, &image));
  return BootServices().StartImage(image, nullptr, nullptr);
}

}  // namespace board
