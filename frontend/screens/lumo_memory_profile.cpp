#include "frontend/screens/lumo_memory_profile.h"

#include <algorithm>

#include "engine/state.h"
#include "engine/strings/hii_strings.h"
#include "frontend/screens/lumo_page.h"
#include "platform/protocol.h"
#include "platform/protocols/platform_sensors.h"
#include "resources/string_id.h"
#include "resources/styles/lumo_page.h"

namespace frontend {
namespace {

namespace lumo = style::lumo;
using ProfileMode = MemoryProfileProtocol::Mode;

MemoryProfileProtocol* MemoryProfiles() { return LocateProtocol<MemoryProfileProtocol>(); }

ProfileMode ModeOf(MemoryProfileProtocol* profiles) {
  return profiles ? profiles->GetMode(profiles) : ProfileMode::None;
}

// The profiles that the mode names, then "Disabled". A mode this page does not know offers only
// "Disabled", as a board without profiles does.
std::vector<StringId> MemoryProfileChoices(ProfileMode mode) {
  switch (mode) {
    case ProfileMode::FirstOnly: return {StringId::LumoProfile1, StringId::Disabled};
    case ProfileMode::SecondOnly: return {StringId::LumoProfile2, StringId::Disabled};
    case ProfileMode::Both:
      return {StringId::LumoProfile1, StringId::LumoProfile2, StringId::Disabled};
    case ProfileMode::None: break;
  }
  return {StringId::Disabled};
}

size_t DisabledChoice(ProfileMode mode) { return MemoryProfileChoices(mode).size() - 1; }

std::vector<String> MemoryProfileEntries() {
  std::vector<String> entries;
  for (const StringId id : MemoryProfileChoices(ModeOf(MemoryProfiles())))
    entries.push_back(engine::GetHiiString(id));
  return entries;
}

size_t CurrentChoice(MemoryProfileProtocol* profiles, ProfileMode mode) {
  if (!profiles || mode == ProfileMode::None) return 0;
  return std::min<size_t>(profiles->GetCurrentProfile(profiles), DisabledChoice(mode));
}

size_t CurrentMemoryProfileChoice() {
  MemoryProfileProtocol* profiles = MemoryProfiles();
  return CurrentChoice(profiles, ModeOf(profiles));
}

// The applied profile's name; "N/A" on a board without the service. Whether a profile is applied
// at all the service says by its current choice, and "Disabled" is then shown in the setup's own
// language.
String MemoryProfileText() {
  MemoryProfileProtocol* profiles = MemoryProfiles();
  if (!profiles) return engine::GetHiiString(StringId::MonitorNoReading);
  const ProfileMode mode = ModeOf(profiles);
  // A board without profiles has only the one choice, "Disabled".
  const char16_t* name = CurrentChoice(profiles, mode) == DisabledChoice(mode)
                             ? nullptr
                             : profiles->GetProfileName(profiles);
  return name ? String{name} : engine::GetHiiString(StringId::Disabled);
}

// The choice is applied at once; the list and the name then show what the service reports.
void OnMemoryProfileOption(size_t choice) {
  MemoryProfileProtocol* profiles = MemoryProfiles();
  if (profiles && choice < MemoryProfileChoices(ModeOf(profiles)).size() &&
      !Failed(profiles->ApplyProfile(profiles, static_cast<uint8_t>(choice)))) {
    engine::State().values_changed = true;  // the platform keeps it with the settings
  }
  RefreshLumoNode(lumo::kProfileChoice);
  RefreshLumoNode(lumo::kProfileText);
}

}  // namespace

ScreenTemplate MemoryProfileElements() {
  return {
      Label(lumo::kProfileName, StringId::LumoMemoryProfile),
      ComboBox(lumo::kProfileChoice, {.entries = MemoryProfileEntries,
                                      .selected = CurrentMemoryProfileChoice,
                                      .on_choose = OnMemoryProfileOption}),
      Label(lumo::kProfileText, MemoryProfileText),
  };
}

}  // namespace frontend
