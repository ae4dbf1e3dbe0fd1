// The functions of every hook, in the order in which they run.
#include "engine/hooks.h"

namespace engine {
namespace {

template <auto kHook, auto... kFunctions>
constexpr HookRun Run() {
  return HookRun::Of<kHook, kFunctions...>();
}

constexpr Hook<void()> Unused(HookId id) { return {id}; }

constexpr HookRun kHookTable[] = {
    Run<HookPostLogo>(),

    Run<HookPostPasswordCheck>(),

    Run<HookSetupEntry>(),

    Run<HookBeforeBoot>(),

    Run<HookEngineLoaded>(),

    Run<HookPostFlowStart>(),

    Run<HookMapKey>(),

    Run<HookPostKeyCheck>(),

    Run<HookBeforeLegacyBoot>(),

    Run<HookAfterLegacyBoot>(),

    Run<HookBeforeEfiBoot>(),

    Run<HookAfterEfiBoot>(),

    Run<HookAfterSave>(),

    Run<HookLoadDefaults>(),

    Run<HookPostWaitTick>(),
    Run<Unused(HookId::Unused10)>(),
    Run<Unused(HookId::Unused11)>(),
    Run<Unused(HookId::Unused12)>(),
    Run<Unused(HookId::Unused13)>(),

    Run<HookEncodePassword>(),

    Run<HookMaskedInput>(),
    Run<HookUserDefaultsLoaded>(),
    Run<HookBootOrderDefaults>(),

    Run<HookLoadPreviousValues>(),

    Run<HookValueChanged>(),

    Run<HookBootNowMenu>(),

    Run<HookBbsPopup>(),

    Run<HookBeforeSetupReset>(),

    Run<HookMapMouseAction>(),

    Run<HookBootNowSelected>(),
    Run<HookPostScreenDone>(),

    Run<HookSetupStart>(),

    Run<HookPostScreenDrawn>(),

    Run<Unused(HookId::Unused24)>(),
    Run<HookLeaveQuietBoot>(),

    Run<HookSetupStartLate>(),

    Run<Unused(HookId::Unused27)>(),
};

}  // namespace

std::span<const HookRun> HookTable() { return kHookTable; }

}  // namespace engine
