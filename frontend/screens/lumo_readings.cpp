/*
 * Keeps the last text of the readings in one shared state and hands the page functions that look
 * there when an element asks for its text. StartLumoReadings empties that state, ReadLumoReadings
 * fills it in one pass, and CycleInfoRows then renews one entry a call. When the table has come
 * round, the fan curve, the spinners and the temperature history follow. The drawing functions
 * look their controls up by key on each call and skip a control that is not found.
 */
#include "frontend/screens/lumo_readings.h"

#include <algorithm>
#include <array>

#include "engine/strings/hii_strings.h"
#include "frontend/pointer_device.h"
#include "frontend/screens/lumo_page.h"
#include "frontend/screens/platform_info.h"
#include "frontend/tools/fan_model.h"
#include "frontend/tools/fan_profile_plot.h"
#include "platform/format.h"
#include "resources/string_id.h"
#include "resources/styles/lumo_page.h"
#include "toolkit/controls/pictures/spinner.h"
#include "toolkit/core/view/frame_buffer.h"

namespace frontend {
namespace {

namespace lumo = style::lumo;
using toolkit::CSpinner;
using toolkit::SpinnerMode;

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
// The header publishes these places as plain numbers, so reordering the table must fail to compile
// rather than put one reading under another's label.
static_assert(kInfoTable[kLumoVoltageReading].kind == SummaryKind::CoreVoltage);
static_assert(kInfoTable[kLumoBoardTemperatureReading].kind == SummaryKind::BoardTemperature);
// Speeds below this turn the slow spinner; 1000 itself already counts as fast.
constexpr uint64_t kFastFanSpeed = 1000;
constexpr uint16_t kGaugeFrames = 28;

// Board and firmware, processor, its speed, memory; read when the page is shown.
constexpr SummaryKind kSummaryKinds[] = {SummaryKind::BoardAndBios, SummaryKind::ProcessorName,
                                         SummaryKind::ProcessorClock, SummaryKind::Memory};

struct Readings {
  std::array<std::optional<String>, std::size(kInfoTable)> readings;
  // The raw numbers behind the fan texts. Zero stands both for a fan at rest and for one not read
  // yet.
  std::array<uint64_t, kLumoFanCount> fan_speeds{};
  size_t next_reading = 0;

  std::array<std::optional<String>, std::size(kSummaryKinds)> summary;
  std::optional<String> temperature;
  // Degrees, oldest first. Empty until the first reading, which then stands for the time before.
  std::vector<uint16_t> history;
};

// Holds what the readings last said between the page's ticks; it lasts as long as the run.
Readings state;

String NoReading() { return engine::GetHiiString(StringId::MonitorNoReading); }

String OrNoReading(const std::optional<String>& text) { return text ? *text : NoReading(); }

// A reading that cannot be taken leaves the last text as it was.
void TakeReading(size_t entry) {
  uint64_t raw = 0;
  std::optional<String> text = GetSystemSummaryText(kInfoTable[entry].kind, &raw);
  if (!text) return;
  state.readings[entry] = std::move(text);
  // The fans come first in the table, so the same index serves both arrays; for entries 3 and 4
  // the raw value is dropped.
  if (entry < kLumoFanCount) state.fan_speeds[entry] = raw;
}

void TakeTemperatureSample() {
  // Unlike TakeReading, a failure here clears the text, so the page says that there is no reading.
  state.temperature = GetSystemSummaryText(SummaryKind::ProcessorTemperature);
  // The text is red when hot, so the graph takes the reading itself.
  if (state.temperature) {
    const uint64_t degrees = GetHardwareMonitorReading(Reading::ProcessorTemperature);
    // Clipped before it is narrowed, so that a large number cannot wrap round to a small one.
    const auto sample = static_cast<uint16_t>(std::min<uint64_t>(degrees, lumo::kHistoryFullScale));
    if (state.history.empty()) state.history.assign(lumo::kHistorySamples, sample);
    // The oldest sample moves to the end and is overwritten there: 40, 41, 42 with a new 43
    // becomes 41, 42, 40 and then 41, 42, 43. The length stays at kHistorySamples.
    std::ranges::rotate(state.history, state.history.begin() + 1);
    state.history.back() = sample;
  }
  DrawHistory();
  RefreshLumoNode(lumo::kTemperature);
}

}  // namespace

void StartLumoReadings() { state = {}; }

void ReadLumoReadings() {
  for (size_t line = 0; line < std::size(kSummaryKinds); ++line) {
    if (std::optional<String> text = GetSystemSummaryText(kSummaryKinds[line])) {
      state.summary[line] = std::move(text);
    }
  }
  for (size_t entry = 0; entry < std::size(kInfoTable); ++entry) TakeReading(entry);
  // Showing the page again while there is a temperature text adds no sample, since the history
  // should advance with the ticks.
  if (!state.temperature) TakeTemperatureSample();
}

void CycleInfoRows() {
  // The turn is put off, not lost: next_reading stays, so the same entry is due on the next tick.
  if (IsPointerBusy()) return;
  TakeReading(state.next_reading);
  RefreshLumoNode(lumo::kFanList);
  RefreshLumoNode(lumo::kVoltage);
  RefreshLumoNode(lumo::kBoardTemperature);

  state.next_reading = (state.next_reading + 1) % std::size(kInfoTable);
  // With five entries the index runs 0, 1, 2, 3, 4 and back to 0, so what follows happens on one
  // completed call in five.
  if (state.next_reading != 0) return;
  RefreshFanMiniGraph();
  UpdateFanSpinners(true);
  TakeTemperatureSample();
}

Text LumoSummary(size_t line, StringId label) {
  // The function holds the line's number, not its text, so evaluating it again gives what was read
  // last.
  return [line, label] {
    const String text =
        line < state.summary.size() ? OrNoReading(state.summary[line]) : NoReading();
    return label == StringId{} ? text : Format(u"%s %s", engine::GetHiiString(label), text);
  };
}

Text LumoReading(size_t entry) {
  return [entry] {
    return entry < state.readings.size() ? OrNoReading(state.readings[entry]) : NoReading();
  };
}

Text LumoTemperature() {
  return [] { return OrNoReading(state.temperature); };
}

StringId LumoFanName(size_t fan) { return kInfoTable[std::min(fan, kLumoFanCount - 1)].name; }

void DrawHistory() {
  // Without samples the graph draws nothing, rather than a curve of no fan.
  if (auto* graph = LumoControl<CFanProfilePlot>(lumo::kHistory))
    graph->SetSamples(state.history, lumo::kHistoryFullScale);
}

void UpdateFanSpinners(bool run) {
  ElementNode* list = LumoWindow().FindNodeByKey(lumo::kFanList);
  if (!list) return;
  for (size_t fan = 0; fan < list->children().size() && fan < kLumoFanCount; ++fan) {
    ElementNode* spinner = list->children()[fan]->FindNodeByKey(lumo::kFanSpinner);
    auto* control = spinner ? spinner->control_as<CSpinner>() : nullptr;
    if (!control) continue;
    const uint64_t speed = state.fan_speeds[fan];
    // A fan at zero gets the picture of a stopped fan. One halted because run is false keeps the
    // still image it had.
    if (speed == 0 || !run) {
      control->Run(false);
      if (speed == 0) control->SetStillImageId(std::to_underlying(ImageId::FanStopped));
      continue;
    }
    control->SetStillImageId(0);
    // The mode is set even on a running spinner, so a fan that speeds up changes pace without
    // being started again.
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
    // The frames have consecutive image ids from the first: tick 30 shows frame 2, as 30 % 28 is
    // 2.
    gauge->SetTickCallback([gauge, first](uint64_t ticks) {
      gauge->SetImageId(static_cast<uint16_t>(first + ticks % kGaugeFrames));
    });
    gauge->Run(true);
  }
}

// The first fan's curve as the fan model has it now, in pixels of the plot inside its margins, on
// this screen.
void RefreshFanMiniGraph() {
  auto* plot = LumoControl<CFanProfilePlot>(lumo::kMiniPlot);
  if (!plot) return;
  FanRecord record = WorkingFanRecord(kLumoPlottedFan);
  const int margin_x = toolkit::ScaleX(lumo::kMiniPlotMargin);
  const int margin_y = toolkit::ScaleY(lumo::kMiniPlotMargin);
  const auto width = static_cast<uint32_t>(toolkit::ScaleX(lumo::kMiniPlotWidth) - 2 * margin_x);
  const auto height = static_cast<uint32_t>(toolkit::ScaleY(lumo::kMiniPlotHeight) - 2 * margin_y);
  // The margins came off both sides above: a scaled width of 200 with margins of 10 leaves 180
  // pixels for the points.
  for (FanProfile& slot : record.slots) slot = FanPointsToPixels(slot, width, height);
  plot->SetMargins(margin_x, margin_y);
  plot->SetRecord(record);
}

}  // namespace frontend
