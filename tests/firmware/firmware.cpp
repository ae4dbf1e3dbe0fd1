#include <cstdio>
#include <cstdlib>

#include "tests/firmware/config_routing.h"
#include "tests/firmware/service.h"
#include "tests/support/paths.h"

namespace fake {
namespace {

Status ReportStatusCode(efi::StatusCodeType type, uint32_t value, uint32_t, const Guid*,
                        const efi::StatusCodeData* data) {
  if (!data || data->type != efi::StatusCodeStringData::kGuid) {
    The().status_codes.emplace_back(type, value);
    return Status::Success;
  }
  // As the firmware's router: a report that begins while another is being delivered is refused.
  static bool delivering = false;
  if (delivering) return Status::DeviceError;
  const ScopedValue delivery{delivering, true};
  if (The().while_reporting) The().while_reporting();
  const char* text = reinterpret_cast<const efi::StatusCodeStringData*>(data)->ascii;
  The().debug_log += text;
  if (std::getenv("FIRMWARE_DEBUG") || The().debug_log.contains("Panic: "))
    std::fputs(text, stderr);
  return Status::Success;
}

Status CalculateCrc32(const void* data, size_t size, uint32_t* result) {
  if (!data || size == 0) return Status::InvalidParameter;
  constexpr uint32_t kPolynomial = 0xEDB88320;
  uint32_t crc = UINT32_MAX;
  for (const uint8_t byte : Bytes{static_cast<const uint8_t*>(data), size}) {
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (crc & 1 ? kPolynomial : 0);
  }
  *result = ~crc;
  return Status::Success;
}

}  // namespace

Firmware& Firmware::Get() {
  static Firmware* instance = nullptr;
  if (!instance) {
    instance = new Firmware;
    instance->PowerOn();
  }
  return *instance;
}

void Firmware::PowerOn() {
  system_table.firmware_vendor = u"Fake firmware";
  system_table.boot_services = &boot_services;
  system_table.runtime_services = &runtime_services;
  AttachFirmware(nullptr, &system_table);

  pool.Install(boot_services);
  events.Install(boot_services);
  handles.Install(boot_services);
  images.Install(boot_services);
  runtime.Install(runtime_services);
  boot_services.CalculateCrc32 = CalculateCrc32;
  boot_services.SetWatchdogTimer = [](size_t, uint64_t, size_t, const char16_t*) {
    return Called("SetWatchdogTimer");
  };
  boot_services.InstallConfigurationTable = [](const Guid* guid, void* table) {
    auto& tables = The().configuration_tables_;
    std::erase_if(tables, [&](const auto& entry) { return entry.vendor_guid == *guid; });
    if (table) tables.push_back({*guid, table});
    The().system_table.configuration_table = tables.data();
    The().system_table.number_of_table_entries = tables.size();
    return Status::Success;
  };

  static efi::StatusCodeProtocol status_code{ReportStatusCode};
  InstallProtocol(&status_code);
  keyboard.Connect();
  display.Connect();
  console.Connect();
  hii.Install();
  InstallConfigRouting();
  volume.Install();

  loaded_image_.system_table = &system_table;
  loaded_image_.device_handle = volume.Handle();
  SetDriverFile(kDriverFile);
  InstallProtocol(image, &loaded_image_);
  AttachFirmware(image, &system_table);
}

void Firmware::SetDriverFile(const Guid& name) {
  driver_path_ = DevicePath{}.Append(efi::FirmwareFileNode{name});
  loaded_image_.file_path = driver_path_.Raw();
}

void Firmware::AttachDriverStrings() {
  driver_strings_ = test::ReadFile(test::GeneratedPath("strings.bin"));
  InstallProtocol(image, efi::HiiPackageListHeader::kGuid, driver_strings_.data());
}

}  // namespace fake
