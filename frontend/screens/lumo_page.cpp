#include "frontend/screens/lumo_page.h"

#include <algorithm>
#include <array>

#include "engine/boot/boot_option_record.h"
#include "engine/forms/model.h"
#include "engine/services/engine_service.h"
#include "engine/state.h"
#include "engine/strings/hii_strings.h"
#include "engine/variables/variable_cache.h"
#include "frontend/dialogs/boot_menu.h"
#include "frontend/dialogs/date_time_dialog.h"
#include "frontend/dialogs/hot_keys.h"
#include "frontend/pages/navigation.h"
#include "frontend/pointer_device.h"
#include "frontend/screens/advanced_frame.h"
#include "frontend/screens/boot_order_edit.h"
#include "frontend/screens/fan_page.h"
#include "frontend/screens/front_page.h"
#include "frontend/screens/platform_info.h"
#include "frontend/state.h"
#include "frontend/tools/fan_model.h"
#include "frontend/tools/fan_profile_plot.h"
#include "platform/byte_reader.h"
#include "platform/format.h"
#include "platform/protocol.h"
#include "platform/protocols/platform_sensors.h"
#include "platform/text.h"
#include "resources/string_id.h"
#include "resources/styles/lumo_page.h"
#include "toolkit/controls/pictures/image_transition.h"
#include "toolkit/controls/pictures/spinner.h"
#include "toolkit/core/view/frame_buffer.h"

namespace frontend {
namespace {

namespace lumo = style::lumo;
using toolkit::CSpinner;
using toolkit::SpinnerMode;

// ---- What the page shows

// The readings that the page takes in turn, one a second. The fans come first.
struct InfoEntry {
  SummaryKind kind;
  StringId name;
};
constexpr InfoEntry kInfoTable[] = {
    {SummaryKind::CpuFan, StringId::LumoCpuFan},
    {SummaryKind::ChassisFan1, StringId::LumoChassisFan1},
    {SummaryKind::ChassisFan2, StringId::LumoChassisFan2},
    {SummaryKind::CoreVoltage, StringId::LumoCoreVoltage},
    {SummaryKind::BoardTemperature, StringId::LumoBoardTemperature},
};
constexpr size_t kFanCount = 3;
// The fan whose curve the fan panel plots: its entry here, and its place in the fan model, whose
// fans come in the same order.
constexpr size_t kPlottedFan = 0;
constexpr size_t kVoltageEntry = 3;
constexpr size_t kBoardTemperatureEntry = 4;
constexpr uint64_t kFastFanSpeed = 1000;

constexpr StringId kTuningModeNames[] = {StringId::TuningPowerSaving, StringId::TuningNormal,
                                         StringId::TuningOptimal, StringId::TuningCustomized};
constexpr uint8_t kTuningModeCount = std::size(kTuningModeNames);
static_assert(std::size(style::lumo::kModeButtons) == kTuningModeCount);
static_assert(std::size(style::lumo::kTuningImages) == kTuningModeCount);
static_assert(std::size(style::lumo::kTuningRings) == kTuningModeCount);
constexpr size_t kSetupTuningModeOffset = offsetof(SetupVariable, system_tuning_mode);

constexpr size_t kStoragePorts = std::size(lumo::kPortLines);

constexpr uint16_t kGaugeFrames = 28;

struct LumoState {
  std::array<std::optional<String>, std::size(kInfoTable)> readings;
  std::array<uint64_t, kFanCount> fan_speeds{};
  size_t next_reading = 0;

  // Board and firmware, processor, its speed, memory; read when the page is entered.
  std::array<std::optional<String>, 4> summary;
  std::optional<String> temperature;
  // Degrees, oldest first. Empty until the first reading, which then stands for the time before.
  std::vector<uint16_t> history;

  uint8_t tuning_mode = 0;
  bool tuning_chosen = false;
  // The mode whose picture the page shows, once it has shown one.
  std::optional<uint8_t> shown_tuning_mode;
  bool boot_list_tall = false;
};

// The screen's own state, reached only in this file.
LumoState state;

template <class Control>
Control* LumoControl(StyleKey key) {
  ElementNode* node = LumoWindow().FindNodeByKey(key);
  return node ? node->control_as<Control>() : nullptr;
}

String NoReading() { return engine::GetHiiString(StringId::MonitorNoReading); }

String OrNoReading(const std::optional<String>& text) { return text ? *text : NoReading(); }

Text Summary(size_t line, StringId label = {}) {
  return [line, label] {
    const String text = OrNoReading(state.summary[line]);
    return label == StringId{} ? text : Format(u"%s %s", engine::GetHiiString(label), text);
  };
}

// ---- The boot priority

// The order as the user has arranged it so far.
BootOrder CurrentBootOrder() {
  if (const std::optional<BootOrder>& edited = BootOrderEditBuffer()) return *edited;
  return ReadArray<uint16_t>(engine::CopyCachedVariable(engine::variable::kBootOrder));
}

bool IsShownBootOption(uint16_t number) {
  if (number == engine::OrderDisabledMarkers().boot_order) return false;
  const engine::BootOptionRecord* option = engine::FindBootOption(number);
  return option && !option->IsHidden();
}

BootOrder ShownBootOptions() {
  BootOrder shown;
  std::ranges::copy_if(CurrentBootOrder(), std::back_inserter(shown), IsShownBootOption);
  return shown;
}

StyleKey BootRowStyle(uint16_t number) {
  switch (GetBootDeviceIcon(number)) {
    case BootDeviceIcon::Floppy: return lumo::kFloppyRow;
    case BootDeviceIcon::Optical: return lumo::kOpticalRow;
    case BootDeviceIcon::Usb: return lumo::kUsbRow;
    case BootDeviceIcon::Other: break;
  }
  return lumo::kDiskRow;
}

ElementTemplate BootRow(uint16_t number) {
  return Button(BootRowStyle(number), [number] { return BootOptionName(number); }, {});
}

// Each row carries its option number (NumberBootRows), so a drop tells which options moved, and
// the entries without a row keep their places.
void OnBootRowsDropped(const ActionEvent& event) {
  if (event.order.empty()) return;
  BootOrderEditBuffer() = ReorderShownOptions(CurrentBootOrder(), event.order);
}

ElementTemplate BootList() {
  return {ElementType::ReorderList,
          lumo::kBootList,
          ValueKind::IdList,
          {.value = [] { return Value{ShownBootOptions()}; }, .on_activate = OnBootRowsDropped}};
}

// Once the rows have controls. The list's own numbering would follow the rows as they lie, which
// after a drag is no longer the order they were made in.
void NumberBootRows() {
  ElementNode* list = LumoWindow().FindNodeByKey(lumo::kBootList);
  if (!list) return;
  NumberRows(*list, ShownBootOptions());
}

void BuildBootPriorityRows() {
  ElementNode* list = LumoWindow().FindNodeByKey(lumo::kBootList);
  if (!list) return;
  list->RemoveChildNodes();
  for (const uint16_t number : ShownBootOptions()) AppendElement(*list, BootRow(number));
  list->RequestUpdate(UpdateState::Rebuild);
}

// Gives the boot priority panel the whole column, or shares it with the tuning panel again.
void OnSwitchAllButton() {
  state.boot_list_tall = !state.boot_list_tall;
  const bool tall = state.boot_list_tall;
  ElementNode* tuning = LumoWindow().FindNodeByKey(lumo::kTuningPanel);
  ElementNode* panel = LumoWindow().FindNodeByKey(lumo::kBootPanel);
  ElementNode* list = LumoWindow().FindNodeByKey(lumo::kBootList);
  tuning->SetHidden(tall);
  const int grown = lumo::kBootPanelTallHeight - lumo::kBootPanelHeight;
  panel->SetAttribute({style::Attr::Y, tall ? lumo::kBootPanelTallY : lumo::kBootPanelY});
  panel->SetAttribute(
      {style::Attr::Height, tall ? lumo::kBootPanelTallHeight : lumo::kBootPanelHeight});
  list->SetAttribute({style::Attr::Height, lumo::kBootListHeight + (tall ? grown : 0)});
  LumoWindow().Refresh();
}

// ---- The system tuning mode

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
  const uint8_t mode = state.tuning_mode;
  if (!state.tuning_chosen || !shown || picture->style().image.normal.id != image(*shown)) {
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
  const std::optional<uint8_t> shown = std::exchange(state.shown_tuning_mode, state.tuning_mode);
  ShowTuningPicture(lumo::kTuningPicture, lumo::kTuningImages, shown);
  ShowTuningPicture(lumo::kTuningRing, lumo::kTuningRings, shown);
}

// Each mode has its own name, of which only the current one is shown.
void ShowTuningMode() {
  for (uint8_t mode = 0; mode < kTuningModeCount; ++mode) {
    ElementNode* name = LumoWindow().FindNodeByKey(lumo::kModeButtons[mode]);
    if (!name) return;
    name->SetHidden(mode != state.tuning_mode);
  }
  ShowTuningPictures();
  if (ElementNode* panel = LumoWindow().FindNodeByKey(lumo::kTuningPanel)) panel->Refresh();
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
  const uint8_t mode = state.tuning_mode;
  if (forward) {
    state.tuning_mode = mode >= first && mode < kLastChoice ? mode + 1 : first;
  } else {
    state.tuning_mode = mode > first && mode <= kLastChoice ? mode - 1 : kLastChoice;
  }
  state.tuning_chosen = true;
  ShowTuningMode();
}

}  // namespace

// The tuning store follows the mode, and the new mode takes a reset, which leaving setup performs.
void StoreTuningMode() {
  if (!state.tuning_chosen || state.tuning_mode == CachedSetup().system_tuning_mode) return;
  const engine::VariableRecord* setup = engine::GetVariableRecord(engine::variable::kSetup);
  if (!setup || setup->name != SetupVariable::kName) return;
  SetTuningMode(state.tuning_mode);
  // Once more as the user's edit, so that it counts as a change.
  (void)engine::WriteVariableValue(engine::variable::kSetup, kSetupTuningModeOffset,
                                   AsBytes(state.tuning_mode));
}

void ForgetLumoEdits() {
  BootOrderEditBuffer().reset();
  state.tuning_chosen = false;
}

namespace {

// ---- Live readings

void RefreshNode(StyleKey key) {
  if (ElementNode* node = LumoWindow().FindNodeByKey(key)) node->Refresh(UpdateState::Value);
}

void UpdateFanSpinners(bool run) {
  ElementNode* list = LumoWindow().FindNodeByKey(lumo::kFanList);
  if (!list) return;
  for (size_t fan = 0; fan < list->children().size() && fan < kFanCount; ++fan) {
    ElementNode* spinner = list->children()[fan]->FindNodeByKey(lumo::kFanSpinner);
    auto* control = spinner ? spinner->control_as<CSpinner>() : nullptr;
    if (!control) continue;
    const uint64_t speed = state.fan_speeds[fan];
    if (speed == 0 || !run) {
      control->Run(false);
      if (speed == 0) control->SetStillImageId(std::to_underlying(ImageId::FanStopped));
      continue;
    }
    control->SetStillImageId(0);
    control->SetMode(speed < kFastFanSpeed ? SpinnerMode::SlowFan : SpinnerMode::FastFan);
    if (!control->IsRunning()) control->Run(true);
  }
}

void RunGauges(bool run) {
  const std::pair<StyleKey, ImageId> gauges[] = {
      {lumo::kPerformanceGauge, ImageId::PerformanceGauge},
      {lumo::kEfficiencyGauge, ImageId::EfficiencyGauge}};
  for (const auto& [key, base] : gauges) {
    auto* gauge = LumoControl<CSpinner>(key);
    if (!gauge) continue;
    const uint16_t first = std::to_underlying(base);
    gauge->SetRotate(false);
    gauge->SetImageId(first);
    if (!run) {
      gauge->Run(false);
      continue;
    }
    gauge->SetMode(SpinnerMode::Gauge);
    gauge->SetTickCallback([gauge, first](uint64_t ticks) {
      gauge->SetImageId(static_cast<uint16_t>(first + ticks % kGaugeFrames));
    });
    gauge->Run(true);
  }
}

void DrawHistory() {
  // Without samples the graph draws nothing, rather than a curve of no fan.
  if (auto* graph = LumoControl<CFanProfilePlot>(lumo::kHistory))
    graph->SetSamples(state.history, lumo::kHistoryFullScale);
}

void TakeTemperatureSample() {
  state.temperature = GetSystemSummaryText(SummaryKind::ProcessorTemperature);
  // The text is red when hot, so the graph takes the reading itself.
  if (state.temperature) {
    const uint64_t degrees = GetHardwareMonitorReading(Reading::ProcessorTemperature);
    const auto sample = static_cast<uint16_t>(std::min<uint64_t>(degrees, lumo::kHistoryFullScale));
    if (state.history.empty()) state.history.assign(lumo::kHistorySamples, sample);
    std::ranges::rotate(state.history, state.history.begin() + 1);
    state.history.back() = sample;
  }
  DrawHistory();
  RefreshNode(lumo::kTemperature);
}

}  // namespace

// The first fan's curve as the fan model has it now, in pixels of the plot inside its margins, on
// this screen.
void RefreshFanMiniGraph() {
  auto* plot = LumoControl<CFanProfilePlot>(lumo::kMiniPlot);
  if (!plot) return;
  FanRecord record = WorkingFanRecord(kPlottedFan);
  const int margin_x = toolkit::ScaleX(lumo::kMiniPlotMargin);
  const int margin_y = toolkit::ScaleY(lumo::kMiniPlotMargin);
  const auto width = static_cast<uint32_t>(toolkit::ScaleX(lumo::kMiniPlotWidth) - 2 * margin_x);
  const auto height = static_cast<uint32_t>(toolkit::ScaleY(lumo::kMiniPlotHeight) - 2 * margin_y);
  for (FanProfile& slot : record.slots) slot = FanPointsToPixels(slot, width, height);
  plot->SetMargins(margin_x, margin_y);
  plot->SetRecord(record);
}

namespace {

void CycleInfoRows() {
  if (IsPointerBusy()) return;
  const size_t entry = state.next_reading;
  uint64_t raw = 0;
  if (std::optional<String> text = GetSystemSummaryText(kInfoTable[entry].kind, &raw)) {
    state.readings[entry] = std::move(text);
    if (entry < kFanCount) state.fan_speeds[entry] = raw;
  }
  RefreshNode(lumo::kFanList);
  RefreshNode(lumo::kVoltage);
  RefreshNode(lumo::kBoardTemperature);

  state.next_reading = (entry + 1) % std::size(kInfoTable);
  if (state.next_reading != 0) return;
  RefreshFanMiniGraph();
  UpdateFanSpinners(true);
  TakeTemperatureSample();
}

void ReadSummary() {
  constexpr SummaryKind kKinds[] = {SummaryKind::BoardAndBios, SummaryKind::ProcessorName,
                                    SummaryKind::ProcessorClock, SummaryKind::Memory};
  for (size_t line = 0; line < std::size(kKinds); ++line) {
    if (std::optional<String> text = GetSystemSummaryText(kKinds[line])) {
      state.summary[line] = std::move(text);
    }
  }
  for (size_t entry = 0; entry < std::size(kInfoTable); ++entry) {
    uint64_t raw = 0;
    if (std::optional<String> text = GetSystemSummaryText(kInfoTable[entry].kind, &raw)) {
      state.readings[entry] = std::move(text);
      if (entry < kFanCount) state.fan_speeds[entry] = raw;
    }
  }
  if (!state.temperature) TakeTemperatureSample();
}

// ---- The memory profile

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

// The applied profile's name; "N/A" on a board without the service.
String MemoryProfileText() {
  MemoryProfileProtocol* profiles = MemoryProfiles();
  if (!profiles) return NoReading();
  const ProfileMode mode = ModeOf(profiles);
  // A board without profiles has only the one choice, "Disabled".
  if (CurrentChoice(profiles, mode) == DisabledChoice(mode))
    return engine::GetHiiString(StringId::Disabled);
  const char16_t* name = profiles->GetProfileName(profiles);
  if (!name || StringView{name} == u"Disabled") return engine::GetHiiString(StringId::Disabled);
  return name;
}

// The choice is applied at once; the list and the name then show what the service reports.
void OnMemoryProfileOption(size_t choice) {
  MemoryProfileProtocol* profiles = MemoryProfiles();
  if (profiles && choice < MemoryProfileChoices(ModeOf(profiles)).size() &&
      !Failed(profiles->ApplyProfile(profiles, static_cast<uint8_t>(choice)))) {
    engine::State().values_changed = true;  // the platform keeps it with the settings
  }
  RefreshNode(lumo::kProfileChoice);
  RefreshNode(lumo::kProfileText);
}

// ---- The template

Text Reading(size_t entry) {
  return [entry] { return OrNoReading(state.readings[entry]); };
}

ElementTemplate Gauge(StyleKey style) { return {ElementType::Spinner, style}; }

ElementTemplate Header() {
  // clang-format off
  return Page(lumo::kHeader, {
      Image(style::kHeaderBackdrop),
      Image(style::kHeaderRule),
      BrandMark(),
      ModeTitle(StringId::LumoModeHeader),
      Page(lumo::kClockBox, {Clock(lumo::kHeaderClock, OpenDateTimeDialog)}),
      Image(lumo::kHeaderDivider),
      Container(ElementType::HorizontalList, lumo::kLanguageRow, {
          LanguageButton(LumoWindow(), lumo::kLanguageButton),
      }),
  });
  // clang-format on
}

ElementTemplate InfoPanel() {
  // clang-format off
  return Page(lumo::kInfoPanel, {
      Label(lumo::kInfoTitle, StringId::LumoInformation),
      Image(lumo::kInfoRule),
      Label(lumo::kInfoLines[0], Summary(0)),
      Label(lumo::kInfoLines[1], Summary(1)),
      Label(lumo::kInfoLines[2], Summary(2, StringId::LumoSpeedLabel)),
      Label(lumo::kInfoLines[3], Summary(3, StringId::LumoMemoryLabel)),
      Gauge(lumo::kPerformanceGauge),
      Gauge(lumo::kEfficiencyGauge),
      Label(lumo::kTemperatureName, StringId::LumoCpuTemperature),
      ElementTemplate{ElementType::FanProfilePlot, lumo::kHistory},
      Label(lumo::kTemperature, [] { return OrNoReading(state.temperature); }),
      Label(lumo::kVoltageName, StringId::LumoCoreVoltage),
      Label(lumo::kVoltage, Reading(kVoltageEntry)),
      Label(lumo::kBoardTemperatureName, StringId::LumoBoardTemperature),
      Label(lumo::kBoardTemperature, Reading(kBoardTemperatureEntry)),
  });
  // clang-format on
}

ElementTemplate MemoryPanel() {
  ScreenTemplate panel = {
      Label(lumo::kDramTitle, StringId::LumoDramStatus),
      Label(lumo::kSataTitle, StringId::LumoSataInformation),
      Image(lumo::kMemoryRule),
      Image(lumo::kColumnDivider),
  };
  for (size_t slot = 0; slot < kDimmCount; ++slot)
    panel.push_back(Label(lumo::kSlotLines[slot], [slot] { return GetDimmText(slot); }));
  for (size_t port = 0; port < kStoragePorts; ++port) {
    panel.push_back(Label(lumo::kPortLines[port], [port] {
      const auto rows = StorageRows();
      return port < rows.size() ? rows[port] : Format(u"P%d: %s", port + 1, NoReading());
    }));
  }
  panel.push_back(Label(lumo::kProfileName, StringId::LumoMemoryProfile));
  panel.push_back(ComboBox(lumo::kProfileChoice, {.entries = MemoryProfileEntries,
                                                  .selected = CurrentMemoryProfileChoice,
                                                  .on_choose = OnMemoryProfileOption}));
  panel.push_back(Label(lumo::kProfileText, MemoryProfileText));
  return Page(lumo::kMemoryPanel, std::move(panel));
}

ElementTemplate FanRow(size_t fan) {
  // clang-format off
  return Page(lumo::kFanRow, {
      Gauge(lumo::kFanSpinner),
      Label(lumo::kFanName, kInfoTable[fan].name),
      Label(lumo::kFanSpeed, Reading(fan)),
  });
  // clang-format on
}

ElementTemplate FanPanel() {
  ScreenTemplate rows;
  for (size_t fan = 0; fan < kFanCount; ++fan) rows.push_back(FanRow(fan));
  // clang-format off
  return Page(lumo::kFanPanel, {
      Label(lumo::kFanTitle, StringId::LumoFanProfile),
      Image(lumo::kFanRule),
      Container(ElementType::VerticalList, lumo::kFanList, std::move(rows)),
      Label(lumo::kMiniPlotName, kInfoTable[kPlottedFan].name),
      Image(lumo::kMiniPlotGrid),
      ElementTemplate{ElementType::FanProfilePlot, lumo::kMiniPlot},
      Label(lumo::kVentraHint, StringId::FanControlHint),
      Button(lumo::kVentraButton, StringId::LumoVentraControl, OpenFanPage),
  });
  // clang-format on
}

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

ElementTemplate BootPanel() {
  // clang-format off
  return Page(lumo::kBootPanel, {
      Label(lumo::kBootTitle, StringId::LumoBootPriority),
      Button(lumo::kSwitchAll, StringId::LumoSwitchAll, OnSwitchAllButton),
      Image(lumo::kBootRule),
      Label(lumo::kBootHint, StringId::LumoBootPriorityHint),
      BootList(),
  });
  // clang-format on
}

ElementTemplate ButtonBar() {
  // clang-format off
  return Page(lumo::kButtonBar, {
      Button(lumo::kDefaultButton, StringId::LumoDefault, OnF5Key),
      Button(lumo::kSaveExitButton, StringId::LumoSaveExit, OnF10Key),
      Button(lumo::kAdvancedButton, StringId::LumoAdvancedMode, SwitchToAdvancedMode),
      FaqButton(lumo::kFaqButton),
  });
  // clang-format on
}

void BuildLumoPage() {
  // clang-format off
  LumoWindow().Build(Screen(lumo::kRoot, {.on_tick = CycleInfoRows}, {
      Image(style::kBackdrop),
      Header(),
      InfoPanel(),
      MemoryPanel(),
      FanPanel(),
      TuningPanel(),
      BootPanel(),
      Button(lumo::kBootMenuButton, StringId::LumoBootMenu, OpenBootMenu),
      Image(lumo::kFooterRule),
      Image(lumo::kFooter),
      Label(lumo::kVersionLine, engine::Forms().version_line),
      ButtonBar(),
  }));
  // clang-format on
}

}  // namespace

Window& LumoWindow() {
  // The page's window, made on first use and reached only through this function.
  static Window window{Window::Kind::Screen};
  return window;
}

void EnterLumoMode() {
  state = {};
  BootOrderEditBuffer().reset();
  SyncTuningModeWithOcSettings();
  state.tuning_mode = StoredTuningMode();
  BuildLumoPage();
}

void RefreshLumoMode() {
  if (!LumoWindow().root()) return;
  BuildBootPriorityRows();
  SyncTuningModeWithOcSettings();
  if (!state.tuning_chosen) state.tuning_mode = StoredTuningMode();
  ReadSummary();
  LumoWindow().root()->MarkNodeTreeForUpdate();
  SetReturnWindow(LumoWindow());
  ShowReturnWindow();
  NumberBootRows();
  ShowTuningMode();
  BuildFanModel();
  RefreshFanMiniGraph();
  DrawHistory();
  UpdateFanSpinners(true);
  RunGauges(true);
}

void SwitchToAdvancedMode() {
  UpdateFanSpinners(false);
  RunGauges(false);
  SaveBootPriority();
  StoreTuningMode();
  ShowAdvancedFrame();
}

void SaveBootPriority() {
  std::optional<BootOrder>& edited = BootOrderEditBuffer();
  if (!edited) return;
  // Copied once: a later edit of the order on a setup page, or F2, must not be undone by it.
  const BootOrder order = *std::exchange(edited, std::nullopt);
  const Result<MutableBytes> cached =
      engine::FindCachedVariable(u"BootOrder", efi::kGlobalVariableGuid);
  if (!cached || cached->size() != order.size() * sizeof(uint16_t)) return;
  std::ranges::copy(ElementBytes(order), cached->begin());
  engine::State().values_changed = true;
}

void OnF8Key() {
  if (LumoWindow().IsShown()) OpenBootMenu();
}

}  // namespace frontend
