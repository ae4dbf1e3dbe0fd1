// How a driver reports on, and repairs, the controllers that it manages.
#pragma once

#include <cstdint>

#include "platform/base.h"
#include "platform/efi/hii.h"
#include "platform/efi/system.h"

namespace efi {

enum class HealthStatus : uint32_t {
  Healthy,
  RepairRequired,
  ConfigurationRequired,
  Failed,
  ReconnectRequired,
  RebootRequired,
};

// A list of these ends with a null handle.
struct HealthMessage {
  HiiHandle hii_handle;
  StringId text;
  uint64_t code;
};

struct DriverHealthProtocol {
  static constexpr Guid kGuid{"2A534210-9280-41D8-AE79-CADA01A2B127"};

  // The last two may be null. The caller frees the messages.
  Status (*GetHealthStatus)(DriverHealthProtocol*, Handle controller, Handle child, HealthStatus*,
                            HealthMessage** messages, HiiHandle* form);
  Status (*Repair)(DriverHealthProtocol*, Handle controller, Handle child, void* progress);
};

}  // namespace efi
