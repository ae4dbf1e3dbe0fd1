// SetupData, the prebuilt forms model in the driver's own firmware file.
#include "engine/forms/setup_data.h"
#include "tests/fuzz/fake_firmware_records.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fake::Firmware::Get();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::ForgetFirmwareRecords();
  auto parsed = engine::ParseSetupData(fuzz::AsInput(data, size));
  // What parses is what the engine then indexes and walks.
  if (parsed) engine::IndexSetupData(*std::move(parsed));
  return 0;
}
