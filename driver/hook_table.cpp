// The functions of every hook, in the order in which they run.
#include "engine/hooks.h"
#include "engine/passwords/drive_security.h"
#include "engine/passwords/setup_password.h"
#include "engine/services/board_hooks.h"
#include "engine/services/engine_service.h"
#include "engine/services/setup_status.h"

namespace engine {
namespace {

template <auto kHook, auto... kFunctions>
constexpr HookRun Run() {
  return HookRun::Of<kHook, kFunctions...>();
}

constexpr Hook<void()> Unused(HookId id) { return {id}; }

constexpr HookRun kHookTable[] = {
    Run<HookPostLogo, HandlePendingReset>(),

    Run<HookPostPasswordCheck, RegisterHddSecurityNotify>(),

    Run<HookSetupEntry>(),

    Run<HookBeforeBoot>(),

    Run<HookEngineLoaded, InstallSetupStatusProtocol>(),

    Run<HookPostFlowStart>(),

    Run<HookMapKey>(),

    Run<HookPostKeyCheck>(),

    Run<HookBeforeLegacyBoot>(),

    Run<HookAfterLegacyBoot, DeleteLastBoot>(),

    Run<HookBeforeEfiBoot>(),

    Run<HookAfterEfiBoot>(),

    Run<HookAfterSave>(),

    Run<HookLoadDefaults>(),

    Run<HookPostWaitTick>(),
    Run<Unused(HookId::Unused10)>(),
    Run<Unused(HookId::Unused11)>(),
    Run<Unused(HookId::Unused12)>(),
    Run<Unused(HookId::Unused13)>(),

    Run<HookEncodePassword, EncodePassword>(),

    Run<HookMaskedInput>(),
    Run<HookUserDefaultsLoaded>(),
    Run<HookBootOrderDefaults>(),

    Run<HookLoadPreviousValues>(),

    Run<HookValueChanged>(),

    Run<HookBootNowMenu>(),

    Run<HookBbsPopup>(),

    Run<HookBeforeSetupReset, ClearCmosFlag84, DisableSataSoftwareSettingsPreservation>(),

    Run<HookMapMouseAction>(),

    Run<HookBootNowSelected>(),
    Run<HookPostScreenDone>(),

    Run<HookSetupStart, ReadCpuSetupVariableModel0, ReadCpuSetupVariableModel1>(),

    Run<HookPostScreenDrawn>(),

    Run<Unused(HookId::Unused24)>(),
    Run<HookLeaveQuietBoot>(),

    Run<HookSetupStartLate, InstallEngineServiceProtocol>(),

    Run<Unused(HookId::Unused27)>(),
};

}  // namespace

std::span<const HookRun> HookTable() { return kHookTable; }

}  // namespace engine
