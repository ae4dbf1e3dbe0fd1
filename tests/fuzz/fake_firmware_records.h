// The fake firmware keeps a record of what the driver asked of it, for the tests to look at. A
// fuzz target that runs millions of inputs in one process drops it after each.
#pragma once

#include "tests/firmware/firmware.h"

namespace fuzz {

inline void ForgetFirmwareRecords() {
  fake::Firmware& firmware = fake::Firmware::Get();
  firmware.runtime.write_log.clear();
  firmware.handles.install_log.clear();
  firmware.debug_log.clear();
  firmware.status_codes.clear();
}

}  // namespace fuzz
