#include "frontend/screens/lumo_tuning_mode.h"

#include <algorithm>
#include <array>

#include "engine/forms/model.h"
#include "engine/variables/variable_cache.h"
#include "frontend/screens/lumo_page.h"
#include "frontend/screens/platform_info.h"
#include "frontend/state.h"
#include "platform/protocols/platform_sensors.h"
#include "resources/string_id.h"
#include "resources/styles/lumo_page.h"
#include "toolkit/controls/pictures/image_transition.h"

namespace frontend {
namespace {

namespace lumo = style::lumo;

constexpr StringId kTuningModeNames[] = {StringId::TuningPowerSaving, StringId::TuningNormal,
                                         StringId::TuningOptimal, StringId::TuningCustomized};
static_assert(std::size(kTuningModeNames) == kTuningModeCount);
static_assert(std::size(style::lumo::kModeButtons) == kTuningModeCount);
static_assert(std::size(style::lumo::kTuningImages) == kTuningModeCount);
static_assert(std::size(style::lumo::kTuningRings) == kTuningModeCount);
constexpr size_t kSetupTuningModeOffset = offsetof(SetupVariable, system_tuning_mode);

struct TuningState {
  uint8_t mode = 0;
  bool chosen = false;
  // The mode whose picture the page shows, once it has shown one.
  std::optional<uint8_t> shown;
};

// The mode the page shows and whether the user chose it; it lasts as long as the run.
TuningState state;

uint8_t StoredTuningMode() {
  return std::min<uint8_t>(CachedSetup().system_tuning_mode, kTuningModeCount - 1);
}

using TuningImages = std::array<ImageId, kTuningModeCount>;

// The mode from the settings appears as it is; a mode the user steps to slides in over the last.
// A picture made anew (the page's controls were rebuilt) shows the mode at once as well.
void ShowTuningPicture(StyleKey key, const TuningImages& images, std::optional<uint8_t> shown) {
  auto* picture = LumoControl<toolkit::CImageTransition>(key);
  if (!picture) return;
  const auto image = [&images](uint8_t mode) { return std::to_underlying(images[mode]); };
  const uint8_t mode = state.mode;
  if (!state.chosen || !shown || picture->style().image.normal.id != image(*shown)) {
    picture->SetImageId(image(mode));
    return;
  }
  if (*shown == mode) return;
  picture->outgoing_view().SetImageById(kGuiImageSetGuid, image(*shown));
  picture->SetImageId(image(mode));
  picture->Start();
}

// The mode's picture and the ring over it change together.
void ShowTuningPictures() {
  const std::optional<uint8_t> shown = std::exchange(state.shown, state.mode);
  ShowTuningPicture(lumo::kTuningPicture, lumo::kTuningImages, shown);
  ShowTuningPicture(lumo::kTuningRing, lumo::kTuningRings, shown);
}

// Power saving is not offered where the processor or the platform cannot run it.
bool PowerSavingOffered() {
  constexpr uint8_t kWithoutPowerSaving = std::to_underlying(ProcessorKind::UmcSecond);
  return QueryHardwareMonitor().processor_kind != kWithoutPowerSaving && !IsFamily17hModel8Cpu();
}

// The last mode is the board's own: it is shown when the settings hold it, and never chosen here.
// The arrows thus cycle through the others that are offered; from a mode outside them, they go to
// the first or the last of those.
void StepTuningMode(bool forward) {
  constexpr uint8_t kPowerSaving = 0, kNormal = 1, kLastChoice = kTuningModeCount - 2;
  const uint8_t first = PowerSavingOffered() ? kPowerSaving : kNormal;
  const uint8_t mode = state.mode;
  if (forward) {
    state.mode = mode >= first && mode < kLastChoice ? mode + 1 : first;
  } else {
    state.mode = mode > first && mode <= kLastChoice ? mode - 1 : kLastChoice;
  }
  state.chosen = true;
  ShowTuningMode();
}

}  // namespace

ElementTemplate TuningPanel() {
  const Action next = [] { StepTuningMode(true); };
  const auto picture = [next](StyleKey style) {
    return ElementTemplate{ElementType::ImageTransition,
                           style,
                           ValueKind::None,
                           {.on_activate = [next](const ActionEvent&) { next(); }}};
  };
  ScreenTemplate panel = {
      Label(lumo::kTuningTitle, StringId::LumoSystemTuning),
      Image(lumo::kTuningRule),
      Label(lumo::kTuningHint, StringId::LumoTuningHint),
      Button(lumo::kPreviousMode, String{}, [] { StepTuningMode(false); }),
      Button(lumo::kNextMode, String{}, next),
      picture(lumo::kTuningPicture),
      picture(lumo::kTuningRing),
      Label(lumo::kScaleLow, StringId::LumoEnergySaving),
      Label(lumo::kScaleMiddle, StringId::LumoQuiet),
      Label(lumo::kScaleHigh, StringId::LumoPerformance),
  };
  for (uint8_t mode = 0; mode < kTuningModeCount; ++mode) {
    panel.push_back(Button(lumo::kModeButtons[mode], kTuningModeNames[mode], next));
  }
  return Page(lumo::kTuningPanel, std::move(panel));
}

void LoadTuningMode() {
  SyncTuningModeWithOcSettings();
  if (!state.chosen) state.mode = StoredTuningMode();
}

// Each mode has its own name, of which only the current one is shown.
void ShowTuningMode() {
  for (uint8_t mode = 0; mode < kTuningModeCount; ++mode) {
    ElementNode* name = LumoWindow().FindNodeByKey(lumo::kModeButtons[mode]);
    if (!name) return;
    name->SetHidden(mode != state.mode);
  }
  ShowTuningPictures();
  if (ElementNode* panel = LumoWindow().FindNodeByKey(lumo::kTuningPanel)) panel->Refresh();
}

void StartTuningMode() {
  state = {};
  LoadTuningMode();
}

void ForgetTuningChoice() { state.chosen = false; }

void FollowStoredTuningMode() {
  if (state.chosen || state.mode == StoredTuningMode()) return;
  state.mode = StoredTuningMode();
  ShowTuningMode();
}

// The tuning store follows the mode, and the new mode takes a reset, which leaving setup performs.
void StoreTuningMode() {
  if (!state.chosen || state.mode == CachedSetup().system_tuning_mode) return;
  const engine::VariableRecord* setup = engine::GetVariableRecord(engine::variable::kSetup);
  if (!setup || setup->name != SetupVariable::kName) return;
  SetTuningMode(state.mode);
  // Once more as the user's edit, so that it counts as a change.
  (void)engine::WriteVariableValue(engine::variable::kSetup, kSetupTuningModeOffset,
                                   AsBytes(state.mode));
}

}  // namespace frontend
