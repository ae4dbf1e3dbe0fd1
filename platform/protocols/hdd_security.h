// The platform's drive-security driver: one instance for each drive with ATA security.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/base.h"
#include "platform/efi/hii.h"
#include "platform/efi/system.h"

// Installed by the driver when it has published drives.
inline constexpr Guid kHddSecurityDriverGuid{"AD77AE29-4C20-4FDD-8504-8176619B676A"};
// Put on each such handle once its drives have been dealt with.
inline constexpr Guid kHddSecurityMarkerGuid{"1FD29BE6-70D0-42A4-A6E7-E5D10E6AC376"};
inline constexpr Guid kHddSecurityDoneGuid{"6DE538E4-E391-4881-806C-C8F966FBEE35"};
inline constexpr Guid kHddPromptStartGuid{"8E8D584A-6E32-44BF-B96E-1D2707C4EB5C"};
inline constexpr Guid kHddPromptEndGuid{"E22AF903-FD6F-4D22-94CE-F849C614C345"};

// Word 128 of the IDENTIFY data.
namespace ata_security {
inline constexpr uint16_t kSupported = 1 << 0;
inline constexpr uint16_t kEnabled = 1 << 1;
inline constexpr uint16_t kLocked = 1 << 2;
inline constexpr uint16_t kFrozen = 1 << 3;
inline constexpr uint16_t kCountExpired = 1 << 4;
}  // namespace ata_security

struct HddSecurityProtocol;

// One drive in the engine's table, which the driver is shown.
struct HddSecurityEntry {
  static constexpr size_t kPasswordSize = 33;

  HddSecurityProtocol* protocol;
  efi::HiiHandle strings;
  StringId model_name;
  StringId display_name;
  bool locked;
  bool master_unlocked;
  bool prompted;
  char password[kPasswordSize];  // Kept until the freeze: the drive wants it to disable security.
  efi::Handle handle;
};
static_assert(sizeof(HddSecurityEntry) == 64);

struct HddSecurityProtocol {
  static constexpr Guid kGuid{"F4F63529-281E-4040-A313-C1D6766384BE"};
  static constexpr uint32_t kMasterPasswordSet = 1 << 16;
  static constexpr uint32_t kUserPasswordSet = 1 << 17;

  enum class Bus : uint32_t { Ide, Ahci, Other };

  Status (*GetStatus)(HddSecurityProtocol* self, uint16_t* status);
  Status (*SetPassword)(HddSecurityProtocol* self, uint16_t master, const char* password,
                        uint16_t revision);
  Status (*Unlock)(HddSecurityProtocol* self, uint16_t master, const char* password);
  Status (*DisablePassword)(HddSecurityProtocol* self, uint16_t master, const char* password);
  Status (*FreezeLock)(HddSecurityProtocol* self);
  void* reserved;
  Status (*GetPasswordFlags)(HddSecurityProtocol* self, uint32_t* flags);
  const uint8_t* device;  // The bus driver's own record.
  Bus bus;
  uint16_t* drive_count;  // This and the next are filled in by the engine.
  HddSecurityEntry** drive_table;
};
static_assert(offsetof(HddSecurityProtocol, GetPasswordFlags) == 48 &&
              offsetof(HddSecurityProtocol, drive_table) == 80);

// The way from a device record to the drive's model name.
struct HddModelName {
  static constexpr size_t kLength = 40;
  // Where the record of each bus keeps the pointer. The last bus keeps it in its controller.
  static constexpr size_t kInIdeDevice = 0x2A0;
  static constexpr size_t kInAhciDevice = 0x228;
  static constexpr size_t kControllerInOtherDevice = 0x28;
  static constexpr size_t kInController = 0x178;

  const char* language;
  const char16_t* text;
};
