// A UEFI firmware in miniature, for running the driver as a Linux process.
//
//   fake::Firmware& firmware = fake::Firmware::Get();
//   firmware.faults.Fail("SetVariable", Status::DeviceError);
//   firmware.clock.Start([] { SomethingThatWaitsForKeys(); });
//   firmware.keyboard.Press(efi::ScanCode::Escape);
//   ASSERT_TRUE(firmware.clock.RunToEnd());
#pragma once

#include <functional>

#include "platform/efi/status_code.h"
#include "tests/firmware/clock.h"
#include "tests/firmware/console.h"
#include "tests/firmware/display.h"
#include "tests/firmware/events.h"
#include "tests/firmware/faults.h"
#include "tests/firmware/firmware_volume.h"
#include "tests/firmware/handles.h"
#include "tests/firmware/hardware.h"
#include "tests/firmware/hii.h"
#include "tests/firmware/images.h"
#include "tests/firmware/pool.h"
#include "tests/firmware/runtime.h"

namespace fake {

class Firmware {
 public:
  // The driver's firmware file in `volume`, which its Loaded Image protocol points to.
  static constexpr Guid kDriverFile{"0F6E1D52-7A3B-4C88-9E15-D2B4A7C03F61"};

  // Powers on at the first call, attaching the platform layer; lasts as long as the process.
  static Firmware& Get();

  // Puts the built strings on the image handle, as the loader does with the image's resource.
  void AttachDriverStrings();

  // Makes the driver's image come from another file of `volume`.
  void SetDriverFile(const Guid& name);

  efi::SystemTable system_table{};
  efi::BootServices boot_services{};
  efi::RuntimeServices runtime_services{};
  efi::Handle image = nullptr;

  Faults faults;
  Pool pool;
  Clock clock;
  Events events;
  Handles handles;
  Images images;
  Runtime runtime;
  Hardware hardware;
  Keyboard keyboard;
  TextConsole console;
  Display display;
  HiiDatabase hii;
  FirmwareVolume volume;

  // The lines of debug output, and all other status codes. FIRMWARE_DEBUG=1 also prints the lines.
  std::string debug_log;
  std::vector<std::pair<efi::StatusCodeType, uint32_t>> status_codes;
  // Called while each line is being delivered, as a timer's interrupt may come then.
  std::function<void()> while_reporting;

 private:
  Firmware() = default;
  void PowerOn();

  std::vector<efi::ConfigurationTable> configuration_tables_;
  efi::LoadedImageProtocol loaded_image_{};
  DevicePath driver_path_;
  ByteVector driver_strings_;
};

}  // namespace fake
