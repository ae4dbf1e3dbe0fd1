#include "frontend/screens/lumo_page.h"

#include "engine/forms/model.h"
#include "engine/strings/hii_strings.h"
#include "frontend/dialogs/boot_menu.h"
#include "frontend/dialogs/date_time_dialog.h"
#include "frontend/dialogs/hot_keys.h"
#include "frontend/pointer_device.h"
#include "frontend/screens/advanced_frame.h"
#include "frontend/screens/boot_order_edit.h"
#include "frontend/screens/fan_page.h"
#include "frontend/screens/lumo_boot_priority.h"
#include "frontend/screens/lumo_memory_profile.h"
#include "frontend/screens/lumo_readings.h"
#include "frontend/screens/lumo_tuning_mode.h"
#include "frontend/screens/platform_info.h"
#include "frontend/state.h"
#include "frontend/tools/fan_model.h"
#include "platform/format.h"
#include "resources/string_id.h"
#include "resources/styles/lumo_page.h"

namespace frontend {
namespace {

namespace lumo = style::lumo;

constexpr size_t kStoragePorts = std::size(lumo::kPortLines);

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
      Label(lumo::kInfoLines[0], LumoSummary(0)),
      Label(lumo::kInfoLines[1], LumoSummary(1)),
      Label(lumo::kInfoLines[2], LumoSummary(2, StringId::LumoSpeedLabel)),
      Label(lumo::kInfoLines[3], LumoSummary(3, StringId::LumoMemoryLabel)),
      Gauge(lumo::kPerformanceGauge),
      Gauge(lumo::kEfficiencyGauge),
      Label(lumo::kTemperatureName, StringId::LumoCpuTemperature),
      ElementTemplate{ElementType::FanProfilePlot, lumo::kHistory},
      Label(lumo::kTemperature, LumoTemperature()),
      Label(lumo::kVoltageName, StringId::LumoCoreVoltage),
      Label(lumo::kVoltage, LumoReading(kLumoVoltageReading)),
      Label(lumo::kBoardTemperatureName, StringId::LumoBoardTemperature),
      Label(lumo::kBoardTemperature, LumoReading(kLumoBoardTemperatureReading)),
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
      return port < rows.size()
                 ? rows[port]
                 : Format(u"P%d: %s", port + 1, engine::GetHiiString(StringId::MonitorNoReading));
    }));
  }
  const ScreenTemplate profile = MemoryProfileElements();
  panel.insert(panel.end(), profile.begin(), profile.end());
  return Page(lumo::kMemoryPanel, std::move(panel));
}

ElementTemplate FanRow(size_t fan) {
  // clang-format off
  return Page(lumo::kFanRow, {
      Gauge(lumo::kFanSpinner),
      Label(lumo::kFanName, LumoFanName(fan)),
      Label(lumo::kFanSpeed, LumoReading(fan)),
  });
  // clang-format on
}

ElementTemplate FanPanel() {
  ScreenTemplate rows;
  for (size_t fan = 0; fan < kLumoFanCount; ++fan) rows.push_back(FanRow(fan));
  // clang-format off
  return Page(lumo::kFanPanel, {
      Label(lumo::kFanTitle, StringId::LumoFanProfile),
      Image(lumo::kFanRule),
      Container(ElementType::VerticalList, lumo::kFanList, std::move(rows)),
      Label(lumo::kMiniPlotName, LumoFanName(kLumoPlottedFan)),
      Image(lumo::kMiniPlotGrid),
      ElementTemplate{ElementType::FanProfilePlot, lumo::kMiniPlot},
      Label(lumo::kVentraHint, StringId::FanControlHint),
      Button(lumo::kVentraButton, StringId::LumoVentraControl, OpenFanPage),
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

// What changed behind the page, such as the defaults that another driver loaded, is shown at its
// next tick, unless the user has chosen something else here.
void OnLumoTick() {
  if (IsPointerBusy()) return;
  FollowStoredTuningMode();
  FollowStoredBootOrder();
  CycleInfoRows();
}

void BuildLumoPage() {
  // clang-format off
  LumoWindow().Build(Screen(lumo::kRoot, {.on_tick = OnLumoTick}, {
      Image(style::kBackdrop),
      Header(),
      InfoPanel(),
      MemoryPanel(),
      FanPanel(),
      TuningPanel(),
      BootPriorityPanel(),
      Button(lumo::kBootMenuButton, StringId::LumoBootMenu, OpenBootMenu),
      Image(lumo::kFooterRule),
      Image(lumo::kFooter),
      Label(lumo::kVersionLine, engine::Forms().version_line),
      ButtonBar(),
  }));
  // clang-format on
}

// Setup mostly starts in advanced mode, so the page's elements are built when it is first shown.
bool page_unbuilt = false;

}  // namespace

Window& LumoWindow() {
  // The page's window, made on first use and reached only through this function.
  static Window window{Window::Kind::Screen};
  return window;
}

void RefreshLumoNode(StyleKey key) {
  if (ElementNode* node = LumoWindow().FindNodeByKey(key)) node->Refresh(UpdateState::Value);
}

void EnterLumoMode() {
  StartLumoReadings();
  BootOrderEditBuffer().reset();
  StartTuningMode();
  LumoWindow().FreeElementTree();
  page_unbuilt = true;
}

void RefreshLumoMode() {
  // Once the run's engine has been torn down, there is no page to build.
  if (State().engine_started && std::exchange(page_unbuilt, false)) BuildLumoPage();
  if (!LumoWindow().root()) return;
  BuildBootPriorityRows();
  LoadTuningMode();
  ReadLumoReadings();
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

void ForgetLumoEdits() {
  BootOrderEditBuffer().reset();
  ForgetTuningChoice();
}

void OnF8Key() {
  if (LumoWindow().IsShown()) OpenBootMenu();
}

}  // namespace frontend
