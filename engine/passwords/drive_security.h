// ATA drive passwords: unlocking at power-on, the setup page, and the freeze before a boot.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/base.h"
#include "platform/efi/hii.h"

namespace engine {

struct ControlRecord;

inline constexpr size_t kDrivePasswordLength = 32;

// "IDESecDev", the variable behind the drive-security page.
struct HddSecurityPageData {
  uint16_t drive_count;
  uint16_t supported;
  uint16_t enabled;
  uint16_t locked;
  uint16_t frozen;
  uint16_t user_password_set;
  uint16_t master_password_set;
  uint16_t change_locked;
  char16_t user_password[kDrivePasswordLength];
  char16_t master_password[kDrivePasswordLength];
};
static_assert(sizeof(HddSecurityPageData) == 144);

// Hook function: handles the drives now and whenever the drive-security driver announces more.
bool RegisterHddSecurityNotify();

// Makes the drive the one that the page shows and fills in its state.
void GetHddSecurityStatus(HddSecurityPageData& page, size_t drive);
// The same into "IDESecDev". Returns the drive's name in the engine's package, 0 without the drive.
StringId UpdateIdeSecDev(size_t drive);
// GetHddSecurityStatus into the cached page data, for the given or the current drive.
void SelectHddSecurityDrive(size_t drive);
void RefreshHddSecurityVariable();

// Succeeds when the current drive has the password that the question stands for.
Status CheckHddPasswordAccess(const ControlRecord& control);
// The same, and `text` must unlock the drive.
Status CheckHddPasswordAccess(const ControlRecord& control, StringView text);
// Sets the question's password on the current drive; an empty text disables it.
Status ApplyHddPasswordChange(const ControlRecord& control, StringView text);

void FreezeLockAllDrives();

}  // namespace engine
