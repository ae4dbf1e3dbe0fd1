#include "engine/passwords/drive_security.h"

#include <algorithm>

#include "engine/forms/records.h"
#include "engine/ifr/accessors.h"
#include "engine/passwords/drive_prompt.h"
#include "engine/passwords/drive_table.h"
#include "engine/services/message_box.h"
#include "engine/strings/hii_strings.h"
#include "engine/upcalls.h"
#include "engine/variables/variable_cache.h"
#include "platform/byte_reader.h"
#include "platform/debug.h"
#include "platform/event.h"
#include "platform/firmware.h"
#include "platform/protocol.h"
#include "platform/secret.h"
#include "platform/variable.h"
#include "resources/string_id.h"

namespace engine {
namespace {

constexpr StringView kPageDataName = u"IDESecDev";
constexpr Guid kPageDataGuid{"3DD0DE67-02D7-4129-914A-9F377CC34B0D"};

struct {
  Event driver_arrival;
  size_t current_drive = 0;  // The one that the setup page shows.
  bool frozen = false;
} security;

void WritePageData(const HddSecurityPageData& page) {
  ReportIfFailed(PublishVariable(kPageDataName, kPageDataGuid, kVariableBootOnly, AsBytes(page)),
                 "Drive security page data not stored");
}

Result<HddSecurityPageData> CachedPageData() {
  const auto page = ReadAt<HddSecurityPageData>(CopyCachedVariable(variable::kDriveSecurity));
  if (!page) return Status::NotFound;
  return *page;
}

DrivePassword PasswordOf(const ControlRecord& control) {
  const bool user = GetQuestionVarOffset(control) == offsetof(HddSecurityPageData, user_password);
  return user ? DrivePassword::User : DrivePassword::Master;
}

bool NeedsPrompt(const HddSecurityEntry& drive) {
  return drive.locked && !drive.prompted && !security.frozen;
}

void PromptAllLockedDrives(std::span<HddSecurityEntry> drives) {
  if (std::ranges::none_of(drives, NeedsPrompt)) return;
  upcall::PreserveGraphicsScreen([drives] {
    for (HddSecurityEntry& drive : drives) {
      if (!NeedsPrompt(drive)) continue;
      drive.prompted = true;
      PromptHddPassword(drive);
    }
  });
}

// Installed for good, so a second announcement has to reinstall it for its listeners to run.
void AnnounceDrivesDone() {
  const std::vector<efi::Handle> carriers = LocateHandles(kHddSecurityDoneGuid);
  efi::Handle handle = carriers.empty() ? nullptr : carriers.front();
  if (handle) {
    ReportIfFailed(
        BootServices().ReinstallProtocolInterface(handle, &kHddSecurityDoneGuid, nullptr, nullptr),
        "Drive security end not announced");
  } else {
    ReportIfFailed(InstallProtocol(handle, kHddSecurityDoneGuid, nullptr), "Drive security done");
  }
}

void OnHddSecurityDriver(efi::EventHandle, void*) {
  std::vector<efi::Handle> announced = LocateHandles(kHddSecurityDriverGuid);
  const std::span<HddSecurityEntry> drives = EnumerateHddSecurityDevices();
  PromptAllLockedDrives(drives);
  WritePageData({.drive_count = static_cast<uint16_t>(drives.size())});

  // The partitions of a drive appear only once it is unlocked.
  for (const HddSecurityEntry& drive : drives)
    ReportIfFailed(BootServices().ConnectController(drive.handle, nullptr, nullptr, true),
                   "Drive not connected");
  for (efi::Handle handle : announced)
    if (!HasProtocol(handle, kHddSecurityMarkerGuid))
      ReportIfFailed(InstallProtocol(handle, kHddSecurityMarkerGuid, nullptr), "Drive marker");
  AnnounceDrivesDone();
}

}  // namespace

bool RegisterHddSecurityNotify() {
  if (auto event = Event::OnProtocol(kHddSecurityDriverGuid, OnHddSecurityDriver)) {
    security.driver_arrival = *std::move(event);
    // A signal fails only for an event that does not exist, and this one was just made.
    (void)security.driver_arrival.Signal();
  }
  return false;
}

void GetHddSecurityStatus(HddSecurityPageData& page, size_t index) {
  security.current_drive = index;
  const HddSecurityEntry* drive = GetHddSecurityEntry(index);
  if (!drive) return;
  const uint16_t status = ReadSecurityStatus(*drive);
  uint32_t flags = 0;
  if (Failed(drive->protocol->GetPasswordFlags(drive->protocol, &flags))) flags = 0;

  page.supported = (status & ata_security::kSupported) != 0;
  page.enabled = (status & ata_security::kEnabled) != 0;
  page.locked = (status & ata_security::kLocked) != 0;
  page.frozen = (status & ata_security::kFrozen) != 0;
  page.user_password_set = (flags & HddSecurityProtocol::kUserPasswordSet) != 0;
  page.master_password_set = (flags & HddSecurityProtocol::kMasterPasswordSet) != 0;
  page.change_locked = page.locked || drive->master_unlocked || !page.user_password_set;
}

StringId UpdateIdeSecDev(size_t index) {
  auto page = GetVariableAs<HddSecurityPageData>(kPageDataName, kPageDataGuid).value_or({});
  GetHddSecurityStatus(page, index);
  WritePageData(page);
  const HddSecurityEntry* drive = GetHddSecurityEntry(index);
  return drive ? drive->display_name : StringId{};
}

void SelectHddSecurityDrive(size_t index) {
  auto page = CachedPageData();
  if (!page) return;
  GetHddSecurityStatus(*page, index);
  ReportIfFailed(WriteVariableValue(variable::kDriveSecurity, 0, AsBytes(*page)),
                 "Drive security page not cached");
}

void RefreshHddSecurityVariable() {
  SelectHddSecurityDrive(security.current_drive);
  upcall::RepaintTextApplication();
}

Status CheckHddPasswordAccess(const ControlRecord& control) {
  const HddSecurityPageData page = TRY(CachedPageData());
  const bool is_set =
      page.enabled && (PasswordOf(control) == DrivePassword::User || page.master_password_set);
  return is_set ? Status::Success : Status::Unsupported;
}

Status CheckHddPasswordAccess(const ControlRecord& control, StringView text) {
  TRY(CheckHddPasswordAccess(control));
  HddSecurityEntry* drive = GetHddSecurityEntry(security.current_drive);
  if (!drive || Failed(UnlockDrive(*drive, PasswordOf(control), text))) return Status::Unsupported;
  return Status::Success;
}

Status ApplyHddPasswordChange(const ControlRecord& control, StringView text) {
  if (control.variable != variable::kDriveSecurity) return Status::Unsupported;
  if (HddSecurityEntry* drive = GetHddSecurityEntry(security.current_drive))
    return SetOrDisableHddPassword(*drive, PasswordOf(control), text);
  // A notice with one button: there is no answer to read, and the failure is returned anyway.
  (void)PostMessageBox(GetHiiString(StringId::Error),
                       GetHiiString(StringId::DrivePasswordUnsupported));
  return Status::NotFound;
}

void FreezeLockAllDrives() {
  const bool already_frozen = security.frozen;
  for (HddSecurityEntry& drive : HddSecurityEntries()) {
    if (!already_frozen && Succeeded(drive.protocol->FreezeLock(drive.protocol)))
      security.frozen = true;
    // An operating system comes next, whatever the drive answered.
    Wipe(AsMutableBytes(drive.password));
  }
}

}  // namespace engine
