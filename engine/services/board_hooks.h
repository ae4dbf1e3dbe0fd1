// The board's hook functions that need nothing above the engine.
#pragma once

#include "platform/base.h"

namespace engine {

// The vendor of "LastBoot" and "BbsPopupCalled".
inline constexpr Guid kLastBootGuid{"B540A530-6978-4DA7-91CB-7207D764D262"};

// Performs the reset that a platform driver has asked for, if any.
void HandlePendingReset();
void DeleteLastBoot();
void ClearCmosFlag84();
// Keeps an unlocked drive from staying unlocked across the coming reset.
void DisableSataSoftwareSettingsPreservation();

// Each keeps a copy of the processor's setup variable when its processor model is fitted.
void ReadCpuSetupVariableModel0();
void ReadCpuSetupVariableModel1();

// The copies; empty for a model that is not fitted.
struct CpuSetupCopies {
  ByteVector model0;
  ByteVector model1;
};
const CpuSetupCopies& CpuSetupVariables();

}  // namespace engine
