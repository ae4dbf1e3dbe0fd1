// Sections of the files in the platform's firmware volumes.
#pragma once

#include "platform/efi/firmware_volume.h"
#include "platform/pool.h"

Result<PoolBuffer> ReadFirmwareSection(efi::FirmwareVolume2Protocol& volume, const Guid& file,
                                       efi::SectionType type, size_t instance = 0);

// From the first volume that has it.
Result<PoolBuffer> ReadFirmwareSection(const Guid& file, efi::SectionType type,
                                       size_t instance = 0);
