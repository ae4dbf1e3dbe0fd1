#include "frontend/screens/hardware_monitor_panel.h"

#include <array>

#include "engine/strings/hii_strings.h"
#include "engine/strings/languages.h"
#include "frontend/pointer_device.h"
#include "frontend/screens/advanced_frame.h"
#include "frontend/screens/platform_info.h"
#include "resources/string_id.h"
#include "resources/styles/advanced_frame.h"

namespace frontend {
namespace {

namespace monitor = style::monitor;

struct MonitorItem {
  StringId name;
  SummaryKind kind;
};

constexpr MonitorItem kCpuItems[] = {
    {StringId::MonitorFrequency, SummaryKind::ProcessorClock},
    {StringId::MonitorTemperature, SummaryKind::ProcessorTemperature},
    {StringId::MonitorApuFrequency, SummaryKind::SecondClock},
    {StringId::MonitorRatio, SummaryKind::Ratio},
    {StringId::MonitorCoreVoltage, SummaryKind::CoreVoltage},
};
constexpr MonitorItem kMemoryItems[] = {
    {StringId::MonitorFrequency, SummaryKind::MemoryClock},
    {StringId::MonitorVoltage, SummaryKind::MemoryVoltage},
    {StringId::MonitorCapacity, SummaryKind::MemorySize},
};
constexpr MonitorItem kVoltageItems[] = {
    {StringId::MonitorRail12V, SummaryKind::Rail12V},
    {StringId::MonitorRail5V, SummaryKind::Rail5V},
    {StringId::MonitorRail3V3, SummaryKind::Rail3V3},
};

struct MonitorLine {
  SummaryKind kind;
  std::optional<String> text;
};

struct MonitorState {
  std::vector<MonitorLine> lines;
  size_t next_line = 0;
  bool filled = false;
  // What a line without a reading shows, and the language it was read in.
  String no_reading;
  std::string no_reading_language;
};

// The panel's own state, reached only in this file.
MonitorState state;

// Every cell shows it until the first tick has read them all, so one read serves the panel.
const String& NoReadingText() {
  std::string language = engine::GetPlatformLanguage();
  if (state.no_reading.empty() || language != state.no_reading_language) {
    state.no_reading = engine::GetHiiString(StringId::MonitorNoReading);
    state.no_reading_language = std::move(language);
  }
  return state.no_reading;
}

ElementTemplate Cell(const MonitorItem& item, bool wide) {
  const size_t line = state.lines.size();
  state.lines.push_back({item.kind});
  const auto reading = [line] {
    const std::optional<String>& text = state.lines[line].text;
    return text ? *text : NoReadingText();
  };
  if (wide) {
    return Grid(monitor::kWideCell,
                {Label(monitor::kWideName, item.name), Label(monitor::kWideValue, reading)});
  }
  return Grid(monitor::kCell, {Label(monitor::kName, item.name), Label(monitor::kValue, reading)});
}

// Two items to a row; an odd one at the end has its row to itself.
void AddGroup(ScreenTemplate& panel, StringId header, std::span<const MonitorItem> items) {
  if (!panel.empty()) panel.push_back(Image(monitor::kGroupDivider));
  panel.push_back(Label(monitor::kGroupHeader, header));
  for (const MonitorItem& item : items) {
    panel.push_back(Cell(item, items.size() % 2 == 1 && &item == &items.back()));
  }
}

}  // namespace

ElementTemplate HardwareMonitorPanel() {
  state = {};
  ScreenTemplate readings;
  AddGroup(readings, StringId::MonitorCpu, kCpuItems);
  AddGroup(readings, StringId::MonitorMemory, kMemoryItems);
  AddGroup(readings, StringId::MonitorVoltage, kVoltageItems);
  // clang-format off
  return Container(ElementType::Page, monitor::kPanel, {
      Image(monitor::kEdge),
      Image(monitor::kTitleIcon),
      Label(monitor::kTitle, StringId::HardwareMonitor),
      Image(monitor::kTitleRule),
      Grid(monitor::kReadings, std::move(readings)),
  }, {.on_tick = CycleMonitorLine});
  // clang-format on
}

void CycleMonitorLine() {
  if (IsPointerBusy()) return;
  // Reading every line costs several frames, too many for setup's first one: the first tick after
  // it reads them all, and from then on one line is read a tick.
  if (!state.filled) {
    for (MonitorLine& line : state.lines) line.text = GetSystemSummaryText(line.kind);
    state.filled = true;
    AdvancedFrame().FindNodeByKey(monitor::kReadings)->Refresh(UpdateState::Value);
    return;
  }
  MonitorLine& line = state.lines[state.next_line];
  if (std::optional<String> text = GetSystemSummaryText(line.kind)) line.text = std::move(text);

  if (++state.next_line < state.lines.size()) return;
  state.next_line = 0;
  AdvancedFrame().FindNodeByKey(monitor::kReadings)->Refresh(UpdateState::Value);
}

}  // namespace frontend
