// The reference board under QEMU. The virtual machine's firmware starts this image in place of its
// own boot manager; from here on the machine behaves as a mainboard that carries the setup driver.

#include "board/board.h"
#include "board/boot/boot_manager.h"
#include "board/boot/disk_options.h"
#include "board/qemu/debug_port.h"
#include "board/qemu/devices.h"
#include "board/qemu/display.h"
#include "board/qemu/extra_drivers.h"
#include "board/qemu/smn_window.h"
#include "board/qemu/stock_menu.h"
#include "board/qemu/usb_tablet.h"
#include "board/qemu/variable_overlay.h"
#include "board/qemu/volume.h"
#include "platform/debug.h"
#include "platform/efi/console.h"
#include "platform/firmware.h"
#include "platform/hardware.h"

namespace board {
namespace {

Status PowerOn() {
  ReportIfFailed(BootServices().SetWatchdogTimer(0, 0, 0, nullptr), "board: watchdog not stopped");
  TRY(RouteStatusCodesToDebugPort());
  TRY(InstallVariableOverlay());
  RemoveStockMenuOption();
  RemoveLaunchVolume();
  TRY(SetUpDisplay());
  TRY(PublishVolume());
  TRY(InstallServices());
  if (const Status status = MapSmnWindow(); Failed(status))
    DebugPrint("board: no memory controller registers: %r", status);

  DebugPrint("board: power-on");
  const uint64_t dispatch_start = hardware::ReadTsc();
  TRY(DispatchVolume());
  DebugPrint("board: volume dispatched in %d ticks", hardware::ReadTsc() - dispatch_start);
  ConnectDevices();
  if (const Status status = AttachUsbTablet(); Failed(status))
    DebugPrint("board: no pointing device: %r", status);
  UpdateDiskBootOptions();
  if (StartExtraDrivers()) ConnectDevices();
  return RunBootManager();
}

}  // namespace
}  // namespace board

// Never returns: the firmware would unload an image whose functions are in use all over it.
Status EfiMain(efi::Handle, efi::SystemTable* system_table) {
  const Status status = board::PowerOn();
  DebugError("board: cannot start: %r", status);
  // The last word: there is nothing left to tell of its failure.
  (void)system_table->con_out->OutputString(
      system_table->con_out, Format(u"The board cannot start: %r\r\n", status).c_str());
  hardware::Halt();
}
