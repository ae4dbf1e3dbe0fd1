#include "board/sensors/memory_profiles.h"

#include <array>

#include "platform/protocol.h"
#include "platform/protocols/engine_service.h"
#include "platform/protocols/platform_sensors.h"
#include "platform/variable.h"

namespace board {
namespace {

using Mode = MemoryProfileProtocol::Mode;

// The two profiles that the modules of this board carry.
constexpr std::array<const char16_t*, 2> kProfileNames = {u"DDR4-3600 CL16", u"DDR4-3200 CL14"};
constexpr size_t kChoices = kProfileNames.size() + 1;  // the last is "Disabled"
constexpr uint8_t kDisabledChoice = kChoices - 1;

// The setup's copy of the tuning store while setup runs; empty before.
MutableBytes CachedTuningStore() {
  auto* engine = LocateProtocol<EngineServiceProtocol>();
  void* buffer = nullptr;
  size_t size = 0;
  if (!engine ||
      Failed(engine->FindCachedVariable(kOcSettingsName, &kOcSettingsGuid, &buffer, &size)) ||
      size <= kMemoryProfileByte)
    return {};
  return {static_cast<uint8_t*>(buffer), size};
}

// A number that names no profile counts as none.
uint8_t AppliedChoice() {
  uint8_t number = 0;
  if (const MutableBytes cached = CachedTuningStore(); !cached.empty()) {
    number = cached[kMemoryProfileByte];
  } else if (const Result<ByteVector> stored = GetVariable(kOcSettingsName, kOcSettingsGuid);
             stored && stored->size() > kMemoryProfileByte) {
    number = (*stored)[kMemoryProfileByte];
  }
  if (number == 0 || number > kProfileNames.size()) return MemoryProfileProtocol::kNoProfile;
  return number - 1;
}

Mode GetMode(MemoryProfileProtocol*) { return Mode::Both; }

uint8_t GetCurrentProfile(MemoryProfileProtocol*) { return AppliedChoice(); }

// Into the setup's copy, which its save stores and its discard drops.
Status ApplyProfile(MemoryProfileProtocol*, uint8_t choice) {
  if (choice >= kChoices) return Status::InvalidParameter;
  const MutableBytes store = CachedTuningStore();
  if (store.empty()) return Status::NotReady;
  store[kMemoryProfileByte] = choice == kDisabledChoice ? 0 : choice + 1;
  return Status::Success;
}

const char16_t* GetProfileName(MemoryProfileProtocol*) {
  const uint8_t applied = AppliedChoice();
  return applied < kProfileNames.size() ? kProfileNames[applied] : u"Disabled";
}

}  // namespace

Status InstallMemoryProfiles() {
  // Installed, so it must outlive this call.
  static MemoryProfileProtocol protocol{GetMode, GetCurrentProfile, ApplyProfile, GetProfileName};
  return InstallProtocol(&protocol);
}

}  // namespace board
