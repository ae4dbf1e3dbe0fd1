// Small services of the platform: notifications and controller names.
#pragma once

#include <optional>

#include "platform/base.h"
#include "platform/efi/system.h"

namespace engine {

// Installs the GUID on a new handle and uninstalls it at once, which runs every notification that
// is registered for it.
void SignalProtocolGuid(const Guid& guid);

struct ControllerName {
  std::optional<String> name;
  bool child_matched = false;  // some driver of the controller lists the child as its own
};

// The name that a managing driver gives the controller or, with `child`, that child of it.
ControllerName GetControllerDriverName(efi::Handle controller, efi::Handle child = nullptr);

}  // namespace engine
