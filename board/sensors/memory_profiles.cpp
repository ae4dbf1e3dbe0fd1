#include "board/sensors/memory_profiles.h"

#include <array>

#include "board/guids.h"
#include "platform/protocol.h"
#include "platform/protocols/platform_sensors.h"
#include "platform/variable.h"

namespace board {
namespace {

using Mode = MemoryProfileProtocol::Mode;

// The two profiles that the modules of this board carry.
constexpr std::array<const char16_t*, 2> kProfileNames = {u"DDR4-3600 CL16", u"DDR4-3200 CL14"};
constexpr Mode kMode = Mode::Both;
constexpr size_t kChoices = kProfileNames.size() + 1;  // the last is "Disabled"
constexpr uint8_t kDisabledChoice = kChoices - 1;

// One byte: the applied choice, or MemoryProfileProtocol::kNoProfile.
struct MemoryProfiles {
  uint8_t applied = MemoryProfileProtocol::kNoProfile;
} profiles;

Mode GetMode(MemoryProfileProtocol*) { return kMode; }

uint8_t GetCurrentProfile(MemoryProfileProtocol*) { return profiles.applied; }

Status ApplyProfile(MemoryProfileProtocol*, uint8_t choice) {
  if (choice >= kChoices) return Status::InvalidParameter;
  const uint8_t applied = choice == kDisabledChoice ? MemoryProfileProtocol::kNoProfile : choice;
  TRY(SetVariable(kMemoryProfileVariable, kBoardGuid, kVariableStoredBootOnly, AsBytes(applied)));
  profiles.applied = applied;
  return Status::Success;
}

const char16_t* GetProfileName(MemoryProfileProtocol*) {
  if (profiles.applied >= kProfileNames.size()) return u"Disabled";
  return kProfileNames[profiles.applied];
}

// A value that names no profile counts as none.
uint8_t StoredChoice() {
  const Result<uint8_t> stored = GetVariableAs<uint8_t>(kMemoryProfileVariable, kBoardGuid);
  if (!stored || *stored >= kProfileNames.size()) return MemoryProfileProtocol::kNoProfile;
  return *stored;
}

}  // namespace

Status InstallMemoryProfiles() {
  static MemoryProfileProtocol protocol{GetMode, GetCurrentProfile, ApplyProfile, GetProfileName};
  profiles = {.applied = StoredChoice()};
  return InstallProtocol(&protocol);
}

}  // namespace board
