// Hook functions of power-on and boot that call on the platform's closed services.
#pragma once

#include "platform/base.h"

namespace post {

Status PollPlatformPostKeys();

// Signals the console-input group once, now or when console input arrives.
void SignalConInConnected();

// Copies the ACPI and SMBIOS entry points to where a loader without UEFI support looks for them.
Status CopyLegacyTablesOnBoot();
// Erases that copy of the ACPI entry point before a legacy boot, which brings its own.
void SetLegacyRegionDram();

Status CallPreBootProtocol();
Status CallPostBootProtocol();

// Starts the loader that the platform names, from a fixed disk, if it asks for that.
Status BootOsLoaderDirect();

}  // namespace post
