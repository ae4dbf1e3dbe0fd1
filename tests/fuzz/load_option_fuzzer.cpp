// The values of Boot#### and Key#### variables, and the names that the boot menus give a load
// option's device path.
#include "post/boot/device_names.h"
#include "post/boot/load_option.h"
#include "tests/fuzz/fake_firmware_records.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fake::Firmware::Get();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::ForgetFirmwareRecords();
  const Bytes value = fuzz::AsInput(data, size);
  (void)post::ParseKeyOption(value);
  const auto option = post::ParseLoadOption(1, value);
  if (!option) return 0;
  option->IsLegacy();
  post::DescribeDevicePath(option->device_path);
  post::FormatBootOptionName(option->device_path, option->name);
  post::GetDeviceSizeSuffix(option->device_path);
  return 0;
}
