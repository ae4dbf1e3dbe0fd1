// Published by the engine: what the user asked for during power-on.
#pragma once

#include <cstdint>

#include "platform/base.h"

struct SetupStatusProtocol {
  static constexpr Guid kGuid{"42544F90-B0C2-42F2-884D-2769AE6599C5"};

  // Reads pending keys first. NotReady while neither setup nor another boot flow is wanted.
  Status (*GetSetupStatus)(uint8_t* enter_setup, uint32_t* boot_flow);
  void (*ClosePostTimer)();
  void (*FreezeLockAllDrives)();
};
