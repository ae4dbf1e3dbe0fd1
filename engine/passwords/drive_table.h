// The drives with ATA security that the platform's driver has published.
#pragma once

#include <cstddef>
#include <span>

#include "platform/base.h"
#include "platform/protocols/hdd_security.h"

namespace engine {

// Brings the table up to date. Drives that were known keep their password and flags.
std::span<HddSecurityEntry> EnumerateHddSecurityDevices();
// The table as it is, built first when it is empty.
std::span<HddSecurityEntry> HddSecurityEntries();
HddSecurityEntry* GetHddSecurityEntry(size_t index);

// The ata_security bits; none when the drive does not answer.
uint16_t ReadSecurityStatus(const HddSecurityEntry& drive);

enum class DrivePassword { User, Master };

// AccessDenied when the drive refuses the text.
Status UnlockDrive(HddSecurityEntry& drive, DrivePassword which, StringView text);
// An empty text disables security with the password that last unlocked the drive.
Status SetOrDisableHddPassword(HddSecurityEntry& drive, DrivePassword which, StringView text);

}  // namespace engine
