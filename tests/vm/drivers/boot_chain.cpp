// The disk's boot loader when the benchmark times another boot manager: stamps its own entry on
// the debug port and starts that boot manager from the same disk. The loader that it starts in
// turn (boot_stamp.cpp) stamps its entry too.
//
//   bench: chain N        when this image was entered, in ticks of the time-stamp counter
//   bench: chain failed   the boot manager was not found or did not start

#include "platform/device_path.h"
#include "platform/efi/loaded_image.h"
#include "platform/firmware.h"
#include "platform/protocol.h"
#include "tests/vm/drivers/debug_port.h"

namespace {

constexpr StringView kBootManager = u"\\EFI\\systemd\\systemd-bootx64.efi";

Status StartBootManager(efi::Handle self) {
  auto* loaded = HandleProtocol<efi::LoadedImageProtocol>(self);
  if (!loaded) return Status::NotFound;
  DevicePath path = TRY(DevicePath::OfHandle(loaded->device_handle));
  path.AppendFile(kBootManager);
  efi::Handle image = nullptr;
  TRY(BootServices().LoadImage(false, self, path.Raw(), nullptr, 0, &image));
  return BootServices().StartImage(image, nullptr, nullptr);
}

}  // namespace

Status EfiMain(efi::Handle self, efi::SystemTable*) {
  debug_port::Stamp("chain");
  const Status status = StartBootManager(self);
  if (Failed(status)) debug_port::Write("bench: chain failed\n");
  return status;
}
