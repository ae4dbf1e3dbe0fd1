// The driver's start-up.
#pragma once

#include "platform/efi/system.h"

// Registers the strings, loads the forms model and installs the protocols; from then on the driver
// waits to be called. The firmware unloads an image whose entry fails, so a failure withdraws
// everything that was installed.
Status SetupEngineEntry(efi::Handle image);
