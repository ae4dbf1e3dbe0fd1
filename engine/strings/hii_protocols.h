// The HII protocols that the engine cannot work without.
#pragma once

#include "platform/base.h"
#include "platform/efi/hii.h"

namespace engine {

struct HiiProtocols {
  efi::HiiFontProtocol* font = nullptr;
  efi::HiiDatabaseProtocol* database = nullptr;
  efi::HiiStringProtocol* string = nullptr;
  efi::HiiConfigRoutingProtocol* config_routing = nullptr;
};

// NotFound when any is missing. Once found they are kept.
Result<HiiProtocols> LocateHiiProtocols();

}  // namespace engine
