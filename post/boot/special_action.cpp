#include "post/boot/special_action.h"

#include "engine/actions/setup_actions.h"
#include "engine/passwords/drive_security.h"
#include "engine/questions/callbacks.h"
#include "engine/questions/special_item.h"
#include "platform/debug.h"
#include "platform/text.h"
#include "post/boot/boot_now.h"
#include "post/boot/driver_health.h"
#include "post/boot/launch.h"
#include "post/boot/legacy_groups.h"
#include "post/post_state.h"
#include "post/text/console.h"
#include "post/text/screen_layout.h"
#include "post/upcalls.h"
#include "post/widgets/application_state.h"
#include "post/widgets/message_box_control.h"

namespace post {
namespace {

using engine::SpecialFlags;
using engine::SpecialKind;
using engine::SpecialRecord;

// Runs `boot` on a cleared console, unless a reset is due or setup may not be left.
// Returns its status; success when it did not run.
template <class Boot>
Status BootFromSetup(Boot boot) {
  if (engine::State().reset_requested) {
    TextApplicationStatus().exit_requested = engine::SaveAndReset();
    return Status::Success;
  }
  if (Flow().stay_in_setup) return Status::Success;
  TextApplicationStatus().repaint = true;
  ClearConsole(kHighlightAttribute);
  const Status status = boot();
  SelectScreenLayout();
  return status;
}

Status BootFiles(const SpecialRecord& record) {
  Status status = Status::NotFound;
  if (record.Has(SpecialFlags::BootFirmwareFile)) status = BootFirmwareFile(record.guid);
  if (!record.Has(SpecialFlags::BootFilePaths)) return status;
  for (const StringView path : Split(record.file_paths, u'|')) {
    if (Failed(status)) status = BootFilePath(path);
  }
  return status;
}

void OpenLegacyGroup(uint16_t key) {
  SelectLegacyGroup(key);
  if (const engine::BootOptionRecord* group = CurrentLegacyGroup()) {
    ReportIfFailed(
        engine::WriteVariableValue(engine::variable::kLegacyDeviceCount, 0,
                                   AsBytes(static_cast<uint16_t>(group->bbs_devices.size()))),
        "Legacy device count not cached");
  }
}

bool RunKind(engine::ControlRecord& control, const SpecialRecord& record, uint16_t key) {
  switch (record.kind) {
    case SpecialKind::BootNow:
      ReportIfFailed(BootFromSetup([key] { return BootBootNowEntry(key); }), "Boot failed");
      return true;
    case SpecialKind::ExitItem: upcall::RunItemAction(key); return true;
    case SpecialKind::DynamicPages:
      ReportIfFailed(
          engine::CallDriverChanged(control.hii_handle, key, reinterpret_cast<uintptr_t>(&record)),
          "Driver not told of the choice");
      break;
    case SpecialKind::LegacyGroups: OpenLegacyGroup(key); break;
    case SpecialKind::DriveSecurity: engine::SelectHddSecurityDrive(key); break;
    case SpecialKind::DriverHealthDrivers: RefreshDriverHealthList(key); break;
    case SpecialKind::DriverHealthControllers: ActOnDriverHealth(control, key); break;
    default: break;
  }
  return false;
}

}  // namespace

bool RunSpecialControlAction(engine::ControlRecord& control) {
  const SpecialRecord* record = nullptr;
  const uint16_t key = engine::GetSpecialItemKey(control, &record);
  if (key == engine::kNoSpecialItem) return false;
  if (record->Has(SpecialFlags::KindApplies)) return RunKind(control, *record, key);
  if (!record->Has(SpecialFlags::BootFirmwareFile | SpecialFlags::BootFilePaths)) return false;

  SavedScreen page = SaveScreenBuffer();
  if (Failed(BootFromSetup([record] { return BootFiles(*record); }))) {
    RestoreScreenBuffer(std::move(page));
    ShowMessageBoxTemplate(engine::GetMessageTemplate(engine::Message::ShellBlockedBySecureBoot),
                           MessageBoxType::Ok);
  }
  return true;
}

}  // namespace post
