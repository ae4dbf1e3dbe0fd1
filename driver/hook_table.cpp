// The functions of every hook, in the order in which they run.
#include "engine/hooks.h"
#include "engine/passwords/drive_security.h"
#include "engine/passwords/setup_password.h"
#include "engine/services/board_hooks.h"
#include "engine/services/engine_service.h"
#include "engine/services/setup_status.h"
#include "post/boot/boot_menus.h"
#include "post/boot/boot_now.h"
#include "post/boot/device_names.h"
#include "post/boot/launch.h"
#include "post/flow/post_keys.h"
#include "post/flow/setup_entry.h"
#include "post/hooks/boot_hooks.h"
#include "post/hooks/secure_boot_state.h"
#include "post/hooks/setup_hooks.h"
#include "post/input/key_map.h"
#include "post/post_state.h"
#include "post/screen/graphics_modes.h"
#include "post/screen/quiet_boot.h"
#include "post/text/colour_scheme.h"
#include "post/widgets/application_state.h"

namespace engine {
namespace {

template <auto kHook, auto... kFunctions>
constexpr HookRun Run() {
  return HookRun::Of<kHook, kFunctions...>();
}

constexpr Hook<void()> Unused(HookId id) { return {id}; }

constexpr HookRun kHookTable[] = {
    Run<HookPostLogo, post::DrawQuietBootScreen, HandlePendingReset, post::DrawLargeScreenLogo,
        post::SignalConInConnected>(),
    Run<HookPostPasswordCheck, post::RunCheckUserPassword, RegisterHddSecurityNotify>(),
    Run<HookSetupEntry, post::CheckPasswordAtSetupEntry, post::RenameHardDiskBootOptions,
        post::CallSetupEntryProtocol>(),
    Run<HookBeforeBoot>(),
    Run<HookEngineLoaded, post::PrepareEngineStart, InstallSetupStatusProtocol>(),
    Run<HookPostFlowStart>(),
    Run<HookMapKey, post::MapKeyToAction>(),
    Run<HookPostKeyCheck, post::CheckPostHotKeys, post::PollPlatformPostKeys>(),
    Run<HookBeforeLegacyBoot, post::SelectModeFromEdid, post::SetLegacyRegionDram>(),
    Run<HookAfterLegacyBoot, DeleteLastBoot, post::RetryLegacyGroupDevices>(),
    Run<HookBeforeEfiBoot, post::ClosePostKeyCheckTimer, post::SelectModeFromEdid,
        post::CopyLegacyTablesOnBoot, post::CallPreBootProtocol, post::BootOsLoaderDirect>(),
    Run<HookAfterEfiBoot, post::CallPostBootProtocol>(),
    Run<HookAfterSave, post::CountSetupSaves>(),
    Run<HookLoadDefaults, post::ApplySecureBootDefaults, post::SyncPcrBitmap>(),
    Run<HookPostWaitTick>(),
    Run<Unused(HookId::Unused10)>(),
    Run<Unused(HookId::Unused11)>(),
    Run<Unused(HookId::Unused12)>(),
    Run<Unused(HookId::Unused13)>(),
    Run<HookEncodePassword, EncodePassword>(),
    Run<post::HookGetColours, post::GetColorScheme>(),
    Run<HookMaskedInput>(),
    Run<HookUserDefaultsLoaded>(),
    Run<HookBootOrderDefaults>(),
    Run<HookLoadPreviousValues, post::ApplySecureBootDefaults>(),
    Run<HookValueChanged>(),
    Run<HookBootNowMenu, post::ShowBootNowMenu>(),
    Run<HookBbsPopup, post::MarkBbsPopupAndBoot>(),
    Run<post::HookLoadDefaultsAction, post::LoadDefaultsFromHook>(),
    Run<HookBeforeSetupReset, ClearCmosFlag84, DisableSataSoftwareSettingsPreservation>(),
    Run<HookMapMouseAction, post::MapClickToAction>(),
    Run<HookBootNowSelected>(),
    Run<HookPostScreenDone>(),
    Run<HookSetupStart, post::AdjustPageListAtStart, post::InstallDateTimeRefresh,
        ReadCpuSetupVariableModel0, ReadCpuSetupVariableModel1>(),
    Run<HookPostScreenDrawn, post::SignalConInConnected>(),
    Run<Unused(HookId::Unused24)>(),
    Run<HookLeaveQuietBoot>(),
    Run<HookSetupStartLate, post::PrepareSaveNotify, InstallEngineServiceProtocol>(),
    Run<Unused(HookId::Unused27)>(),
};

}  // namespace

std::span<const HookRun> HookTable() { return kHookTable; }

}  // namespace engine
