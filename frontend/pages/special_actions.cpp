#include "frontend/pages/special_actions.h"

#include "engine/passwords/drive_security.h"
#include "engine/questions/callbacks.h"
#include "engine/questions/special_item.h"
#include "engine/state.h"
#include "engine/variables/variable_cache.h"
#include "frontend/boot_from_setup.h"
#include "frontend/dialogs/hot_keys.h"
#include "frontend/dialogs/message_box.h"
#include "platform/debug.h"
#include "platform/text.h"
#include "post/boot/boot_now.h"
#include "post/boot/driver_health.h"
#include "post/boot/image_loader.h"
#include "post/boot/launch.h"
#include "post/boot/legacy_groups.h"
#include "post/post_state.h"
#include "resources/string_id.h"

namespace frontend {
namespace {

using engine::SpecialFlags;
using engine::SpecialKind;
using engine::SpecialRecord;

// Nothing is booted on settings that need a reset first, nor when setup must not be left.
bool MayBootNow() {
  if (!engine::State().reset_requested) return !post::Flow().stay_in_setup;
  AskSaveAndReset();
  return false;
}

void OpenLegacyGroup(uint16_t index) {
  post::SelectLegacyGroup(index);
  const engine::BootOptionRecord* group = post::CurrentLegacyGroup();
  const auto device_count = static_cast<uint16_t>(group ? group->bbs_devices.size() : 0);
  ReportIfFailed(
      engine::WriteVariableValue(engine::variable::kLegacyDeviceCount, 0, AsBytes(device_count)),
      "Legacy device count not cached");
}

bool RunKindAction(engine::ControlRecord& control, const SpecialRecord& special, uint16_t key) {
  switch (special.kind) {
    case SpecialKind::BootNow:
      if (MayBootNow())
        ReportIfFailed(BootFromSetup([key] { return post::BootBootNowEntry(key); }),
                       "Boot from the boot-now list");
      return true;
    case SpecialKind::ExitItem: RunItemAction(key); return true;
    case SpecialKind::DynamicPages:
      ReportIfFailed(engine::CallDriverChanged(control.hii_handle, key, 0),
                     "Dynamic page not asked for");
      return false;
    case SpecialKind::LegacyGroups: OpenLegacyGroup(key); return false;
    case SpecialKind::DriveSecurity: engine::SelectHddSecurityDrive(key); return false;
    case SpecialKind::DriverHealthDrivers: post::RefreshDriverHealthList(key); return false;
    case SpecialKind::DriverHealthControllers: post::ActOnDriverHealth(control, key); return false;
    default: return false;
  }
}

// The firmware file first, then each path, until one starts. A failure is a refusal when any of
// them was found but not trusted, and otherwise that nothing was found.
Status LaunchProgram(const SpecialRecord& special) {
  bool refused = false;
  const auto started = [&](Status status) {
    refused = refused || post::IsRefusal(status);
    return !Failed(status);
  };
  if (special.Has(SpecialFlags::BootFirmwareFile) &&
      started(post::BootFirmwareFile(special.guid))) {
    return Status::Success;
  }
  if (special.Has(SpecialFlags::BootFilePaths)) {
    for (const StringView path : Split(special.file_paths, u'|')) {
      if (started(post::BootFilePath(path))) return Status::Success;
    }
  }
  return refused ? Status::SecurityViolation : Status::NotFound;
}

void RunProgram(const SpecialRecord& special) {
  if (!MayBootNow()) return;
  const Status status = BootFromSetup([&] { return LaunchProgram(special); });
  if (!Failed(status)) return;
  TellInMessageBox(post::IsRefusal(status)
                       ? engine::GetMessageTemplate(engine::Message::ShellBlockedBySecureBoot)
                       : engine::MessageBoxTemplate{StringId::Warning, StringId::ShellNotFound});
}

}  // namespace

bool RunSpecialItemAction(engine::ControlRecord& control) {
  const std::optional<engine::SpecialCondition> item = engine::FindSpecialCondition(control);
  if (!item) return false;

  const SpecialRecord& special = *item->record;
  if (special.Has(SpecialFlags::KindApplies)) return RunKindAction(control, special, item->key);
  if (!special.Has(SpecialFlags::BootFirmwareFile | SpecialFlags::BootFilePaths)) return false;
  RunProgram(special);
  return true;
}

}  // namespace frontend
