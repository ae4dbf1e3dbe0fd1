#include "engine/actions/setup_actions.h"

#include <algorithm>

#include "engine/boot/boot_option_record.h"
#include "engine/expressions/conditions.h"
#include "engine/first_failure.h"
#include "engine/forms/model.h"
#include "engine/hooks.h"
#include "engine/message_templates.h"
#include "engine/passwords/setup_password.h"
#include "engine/questions/callbacks.h"
#include "engine/questions/control_value.h"
#include "engine/questions/driver_call.h"
#include "engine/state.h"
#include "engine/strings/languages.h"
#include "engine/support/platform_services.h"
#include "engine/upcalls.h"
#include "engine/variables/defaults.h"
#include "platform/byte_reader.h"
#include "platform/contains.h"
#include "platform/debug.h"

namespace engine {
namespace {

constexpr VariableIndex kKeptWhenLoadingDefaults[] = {
    variable::kLanguage,          variable::kUserDefaults,        variable::kDriveSecurity,
    variable::kDeleteBootOption,  variable::kBootOptionScratch,   variable::kLegacyGroupScratch,
    variable::kLegacyDeviceCount, variable::kDriverOptionScratch, variable::kDeleteDriverOption,
};

bool Declined(const MessageBoxTemplate* confirmation) {
  return confirmation && !upcall::Confirm(*confirmation);
}

void WriteWord(VariableIndex index, uint16_t value) {
  ReportIfFailed(WriteVariableValue(index, 0, AsBytes(value)), "Setup word not cached");
}

void RefreshLegacyDeviceCount() {
  if (const BootOptionRecord* group = CurrentLegacyGroup())
    WriteWord(variable::kLegacyDeviceCount, static_cast<uint16_t>(group->bbs_devices.size()));
}

void KeepResetOnlyIfSaved() {
  if (!State().values_saved) State().reset_requested = false;
}

void CopyDefault(const VariableArray& defaults, const ValuePlace& place) {
  VariableArray& cache = VariableCache();
  const VariableIndex index = place.variable;
  if (place.size == 0 || place.offset >= kNoStorageOffset) return;
  if (index >= defaults.size() || index >= cache.size()) return;
  if (Contains(kKeptWhenLoadingDefaults, index)) return;
  const auto bytes = Slice(defaults[index], place.offset, place.size);
  if (!bytes) return;

  switch (index) {
    case variable::kBootOrder:
    case variable::kDriverOrder: cache[index] = defaults[index]; break;
    case variable::kLegacyDevOrder:
      upcall::RebuildLegacyDevOrder(cache[index], defaults[index]);
      break;
    default:
      ReportIfFailed(WriteVariableRange(cache, index, place.offset, *bytes), "Default not cached");
  }
}

void LoadControlDefault(DefaultSet set, const ControlRecord& control) {
  const ValuePlace place = GetValuePlace(control);
  if (!control.opcode || IsPasswordFieldOffset(place.variable, place.offset)) return;
  if (!AccessLevelMayChange(control)) return;
  const bool by_expression = control.Has(ControlFlags::DefaultByExpression);
  if (control.interactive() &&
      RunControlCallback(control, CallbackRequest::DefaultStandard) != Status::Unsupported)
    return;
  if (!by_expression && HasDefaultIn(set, control)) CopyDefault(DefaultValues(set), place);
}

}  // namespace

Status WriteAllValues() {
  if (CheckNoSubmitIf()) return Status::Aborted;
  SignalProtocolGuid(kValuesSavedGuid);
  if (const auto flag = FindVariableByKey(kResetFlagKey); flag && State().reset_requested)
    WriteWord(*flag, 1);

  FirstFailure result;
  for (VariableIndex index = 0; const VariableRecord* record = GetVariableRecord(index); ++index) {
    const Status status = SaveVariable(index);
    if (Failed(status)) DebugError("Saving %s failed: %r", record->name, status);
    result.Note(status);
  }
  SavedLanguageValue() = CopyCachedVariable(variable::kLanguage);
  CallHook(HookAfterSave);
  SignalProtocolGuid(kSaveCompletedGuid);
  return result.status();
}

bool SaveAllValues(const MessageBoxTemplate* confirmation) {
  return !Declined(confirmation) && Succeeded(WriteAllValues());
}

bool SaveAllValuesNoConfirm() { return SaveAllValues(nullptr); }

bool SaveAndReset() {
  if (!SaveAllValues(&GetMessageTemplate(Message::SaveAndReset))) return false;
  State().values_saved = true;
  State().reset_requested = true;
  return true;
}

void LoadDefaultValues(DefaultSet set, const MessageBoxTemplate* confirmation) {
  if (Declined(confirmation)) return;
  {
    // Listeners to the notification may use the browser's data too.
    const DriverCallScope browser_open;
    for (size_t index = 0; const PageRecord* page = GetPageRecord(index); ++index) {
      for (size_t i = 0; page->hii_handle && i < page->controls.size(); ++i)
        LoadControlDefault(set, page->controls[i]);
    }
    SignalProtocolGuid(kDefaultsLoadedGuid);
  }
  RefreshLegacyDeviceCount();
  State().reset_requested = true;
  CallHook(HookLoadDefaults);
}

Status LoadPreviousValues(bool confirm) {
  if (confirm && Declined(&GetMessageTemplate(Message::LoadPreviousValues))) return Status::Aborted;
  const ValuesOutOfReach kept = ValuesOutOfReach::Take();
  TRY(BuildVariableCache());
  kept.PutBack();
  // The language was stored as soon as it was chosen.
  if (Succeeded(WriteVariable(variable::kLanguage, SavedLanguageValue()))) LanguageState().clear();
  CallHook(HookLoadPreviousValues);
  RefreshLegacyDeviceCount();
  KeepResetOnlyIfSaved();
  BroadcastBrowserAction(CallbackRequest::Retrieve);
  SignalProtocolGuid(kPreviousValuesLoadedGuid);
  return Status::Success;
}

bool DiscardAndExit() {
  if (Declined(&GetMessageTemplate(Message::ExitWithoutSaving))) return false;
  KeepResetOnlyIfSaved();
  ReportIfFailed(LoadPreviousValues(), "Previous values not loaded");
  State().values_saved = false;
  return true;
}

}  // namespace engine
