// Hooks: numbered points at which the board's functions run, in an order fixed at build time.
// driver/hook_table.cpp lists the functions. A hook that it does not list runs the caller's
// default.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <type_traits>

#include "platform/key.h"

namespace engine {

enum class HookId : uint32_t {
  PostLogo = 0xFFFF0001,
  PostPasswordCheck,
  SetupEntry,
  BeforeBoot,
  EngineLoaded,
  PostFlowStart,
  MapKey,
  PostKeyCheck,
  BeforeLegacyBoot,
  AfterLegacyBoot,
  BeforeEfiBoot,
  AfterEfiBoot,
  AfterSave,
  LoadDefaults,
  PostWaitTick,
  Unused10,
  Unused11,
  Unused12,
  Unused13,
  EncodePassword,
  GetColours,
  MaskedInput,
  UserDefaultsLoaded,
  BootOrderDefaults,
  LoadPreviousValues,
  ValueChanged,
  BootNowMenu,
  BbsPopup,
  LoadDefaultsAction,
  BeforeSetupReset,
  MapMouseAction,
  BootNowSelected,
  PostScreenDone,
  SetupStart,
  PostScreenDrawn,
  Unused24,
  LeaveQuietBoot,
  SetupStartLate,
  Unused27,
};
static_assert(HookId::Unused27 == HookId{0xFFFF0027});

// A hook with the signature of its functions. Each id has exactly one such constant.
template <typename Signature>
struct Hook {
  HookId id;
};

inline constexpr Hook<void()> HookPostLogo{HookId::PostLogo};
// Its functions answer whether they changed the screen.
inline constexpr Hook<bool()> HookPostPasswordCheck{HookId::PostPasswordCheck};
inline constexpr Hook<void()> HookSetupEntry{HookId::SetupEntry};
inline constexpr Hook<void()> HookBeforeBoot{HookId::BeforeBoot};
inline constexpr Hook<void()> HookEngineLoaded{HookId::EngineLoaded};
inline constexpr Hook<void()> HookPostFlowStart{HookId::PostFlowStart};
inline constexpr Hook<KeyAction(KeyRecord)> HookMapKey{HookId::MapKey};
inline constexpr Hook<void()> HookPostKeyCheck{HookId::PostKeyCheck};
inline constexpr Hook<void()> HookBeforeLegacyBoot{HookId::BeforeLegacyBoot};
inline constexpr Hook<void()> HookAfterLegacyBoot{HookId::AfterLegacyBoot};
inline constexpr Hook<void()> HookBeforeEfiBoot{HookId::BeforeEfiBoot};
inline constexpr Hook<void()> HookAfterEfiBoot{HookId::AfterEfiBoot};
inline constexpr Hook<void()> HookAfterSave{HookId::AfterSave};
inline constexpr Hook<void()> HookLoadDefaults{HookId::LoadDefaults};
inline constexpr Hook<void()> HookPostWaitTick{HookId::PostWaitTick};
// Its functions encode a password field, the zero-padded text, in place.
inline constexpr Hook<void(std::span<char16_t>)> HookEncodePassword{HookId::EncodePassword};
inline constexpr Hook<void()> HookMaskedInput{HookId::MaskedInput};
inline constexpr Hook<void()> HookUserDefaultsLoaded{HookId::UserDefaultsLoaded};
inline constexpr Hook<void()> HookBootOrderDefaults{HookId::BootOrderDefaults};
inline constexpr Hook<void()> HookLoadPreviousValues{HookId::LoadPreviousValues};
inline constexpr Hook<void()> HookValueChanged{HookId::ValueChanged};
inline constexpr Hook<void()> HookBootNowMenu{HookId::BootNowMenu};
inline constexpr Hook<void()> HookBbsPopup{HookId::BbsPopup};
inline constexpr Hook<void()> HookBeforeSetupReset{HookId::BeforeSetupReset};
inline constexpr Hook<KeyAction(const MouseAction&)> HookMapMouseAction{HookId::MapMouseAction};
inline constexpr Hook<void()> HookBootNowSelected{HookId::BootNowSelected};
inline constexpr Hook<void()> HookPostScreenDone{HookId::PostScreenDone};
inline constexpr Hook<void()> HookSetupStart{HookId::SetupStart};
inline constexpr Hook<void()> HookPostScreenDrawn{HookId::PostScreenDrawn};
inline constexpr Hook<void()> HookLeaveQuietBoot{HookId::LeaveQuietBoot};
inline constexpr Hook<void()> HookSetupStartLate{HookId::SetupStartLate};
// HookGetColours and HookLoadDefaultsAction are declared in the post layer, beside their types.

// The functions of one hook: a row of the hook table.
class HookRun {
 public:
  // A function may return a result where the hook has none; the result is then dropped.
  template <auto kHook, auto... kFunctions>
  static constexpr HookRun Of() {
    return Make<kFunctions...>(kHook);
  }

  HookId id() const { return id_; }

  template <typename Signature>
  std::span<Signature* const> functions(Hook<Signature>) const {
    return {static_cast<Signature* const*>(functions_), count_};
  }

 private:
  constexpr HookRun(HookId id, const void* functions, size_t count)
      : id_(id), functions_(functions), count_(count) {}

  template <auto kFunction, typename R, typename... Args>
  static R Invoke(Args... args) {
    if constexpr (std::is_void_v<R>) {
      static_cast<void>(kFunction(args...));
    } else {
      return kFunction(args...);
    }
  }

  template <auto... kFunctions, typename R, typename... Args>
  static constexpr HookRun Make(Hook<R(Args...)> hook) {
    static constexpr std::array<R (*)(Args...), sizeof...(kFunctions)> kRun{
        &Invoke<kFunctions, R, Args...>...};
    return {hook.id, kRun.data(), kRun.size()};
  }

  HookId id_;
  const void* functions_;
  size_t count_;
};

// Defined by the driver.
std::span<const HookRun> HookTable();

// The hook's functions, possibly none; nothing at all when the table does not list the hook.
template <typename Signature>
std::optional<std::span<Signature* const>> FindHook(Hook<Signature> hook) {
  for (const HookRun& run : HookTable()) {
    if (run.id() == hook.id) return run.functions(hook);
  }
  return std::nullopt;
}

// Runs the hook's functions in order, each with its own copy of the arguments, or `fallback` when
// the table does not list the hook. The result is the last function's, and zero without any.
template <typename R, typename... Args, typename Fallback>
R CallHook(Hook<R(Args...)> hook, Fallback fallback, std::type_identity_t<Args>... args) {
  const auto functions = FindHook(hook);
  if (!functions) return static_cast<R>(fallback(args...));
  if (functions->empty()) return R();
  for (auto* function : functions->first(functions->size() - 1)) {
    static_cast<void>(function(args...));
  }
  return functions->back()(args...);
}

// For a hook whose default does nothing.
void CallHook(Hook<void()> hook);

// Runs all of HookPostPasswordCheck. True when any function changed the screen.
bool CallPostPasswordHook(bool (*fallback)());

}  // namespace engine
