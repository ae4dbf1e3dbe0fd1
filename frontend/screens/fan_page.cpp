#include "frontend/screens/fan_page.h"

#include <array>

#include "engine/strings/hii_strings.h"
#include "frontend/dialogs/message_box.h"
#include "frontend/elements/window.h"
#include "frontend/screens/advanced_frame.h"
#include "frontend/screens/lumo_page.h"
#include "frontend/tools/fan_curve_container.h"
#include "frontend/tools/fan_model.h"
#include "platform/debug.h"
#include "platform/format.h"
#include "platform/protocol.h"
#include "platform/protocols/platform_sensors.h"
#include "resources/string_id.h"
#include "resources/styles/fan_page.h"
#include "toolkit/controls/basic/button.h"
#include "toolkit/controls/pictures/image_button.h"

namespace frontend {
namespace {

namespace fan = style::fan;

struct FanHeader {
  uint32_t fan_id;
  StringId name;
  bool has_type_switch;
};
constexpr std::array<FanHeader, kFans> kFanHeaders = {{
    {14, StringId::CpuFanName, false},
    {15, StringId::Chassis1FanName, true},
    {16, StringId::Chassis2FanName, true},
}};

struct ProfileButton {
  FanMode mode;
  StringId name;
  StyleKey style;
};
const ProfileButton kProfileButtons[] = {
    {FanMode::Standard, StringId::FanStandard, fan::kStandard},
    {FanMode::Silent, StringId::FanSilent, fan::kSilent},
    {FanMode::Turbo, StringId::FanTurbo, fan::kTurbo},
    {FanMode::FullSpeed, StringId::FanFullSpeed, fan::kFullSpeed},
    {FanMode::Manual, StringId::FanManual, fan::kManual},
};

// What the one curve editor shows of each fan while another is chosen.
struct FanEditorState {
  FanRecord pixels{};   // its manual slot is the curve last applied or loaded
  FanProfile points{};  // where the user left the points
  FanMode mode = FanMode::Standard;
  bool fan_off = false;
  uint32_t control_type = 0;
  bool changed = false;
  bool unapplied = false;  // Undo and Apply have something to do
};

// The screen's own state, reached only in this file.
struct FanPage {
  size_t current = 0;
  std::array<FanEditorState, kFans> editors{};
  bool list_focused = false;  // the profiles wait while a fan of the list has the focus
} page;

CFanCurveContainer* Editor() {
  ElementNode* node = FanWindow().FindNodeByKey(fan::kCurveArea);
  return node ? node->control_as<CFanCurveContainer>() : nullptr;
}

const FanHeader& CurrentFan() { return kFanHeaders[page.current]; }
FanEditorState& Current() { return page.editors[page.current]; }

// A working record made fit for the editor: a manual curve that starts where the fan can, ends at
// full speed, and is in pixels.
FanRecord EditorRecord(FanRecord record) {
  FanProfile& manual = record.manual();
  for (uint32_t& t : manual.temperature) t = std::max(t, record.minimum_temperature);
  for (uint32_t& d : manual.duty) d = std::max(d, record.minimum_duty);
  constexpr uint32_t kFullDuty = 255;
  manual.duty[kFanPoints - 1] = kFullDuty;
  ScaleAllFanProfiles(record);
  return record;
}

void LoadEditorStates() {
  for (size_t i = 0; i < kFans; ++i) {
    const FanRecord& working = WorkingFanRecord(i);
    FanEditorState& state = page.editors[i];
    state.pixels = EditorRecord(working);
    state.points = state.pixels.manual();
    state.mode = working.mode;
    state.fan_off = working.fan_off != 0;
    state.control_type = std::to_underlying(working.curve_kind);
    state.changed = false;
    state.unapplied = false;
  }
}

// The fan-off switch is a picture: the page selects it while the fan may stop.
void ShowFanOffSwitch() {
  ElementNode* node = FanWindow().FindNodeByKey(fan::kFanOffSwitch);
  auto* button = node ? node->control_as<toolkit::CImageButton>() : nullptr;
  if (!button) return;
  button->SetSelected(Editor() && Editor()->fan_off());
  button->view().SetOpacity(node->state() == ControlState::Disabled ? fan::kFanOffSwitchDimmed
                                                                    : gfx::kOpaque);
}

// The chosen fan's entry keeps the marked look while the focus is elsewhere. Only choosing moves
// the mark: the focus may pass along the list without choosing.
void MarkChosenFan() {
  const ElementNode* list = FanWindow().FindNodeByKey(fan::kFanList);
  if (!list) return;
  const auto entries = list->children();
  for (size_t i = 0; i < entries.size(); ++i) {
    auto* entry = entries[i]->control_as<toolkit::CButton>();
    const bool chosen = i == page.current;
    if (!entry || entry->view().GetLinkMark() == chosen) continue;
    entry->view().SetLinkMark(chosen);
    entry->UpdateAppearance();
  }
}

void RefreshControls() {
  FanWindow().Refresh(UpdateState::Value);
  ShowFanOffSwitch();
  MarkChosenFan();
}

// The editor takes the state of the fan that is chosen, and gives back that of the one before.
void KeepEditorState() {
  CFanCurveContainer* editor = Editor();
  if (!editor) return;
  FanEditorState& state = Current();
  state.pixels = editor->record();
  state.points = editor->GetPoints();
  state.mode = editor->mode();
  state.fan_off = editor->fan_off();
  state.control_type = editor->control_type();
  state.changed = editor->changed();
}

void ShowEditorState() {
  CFanCurveContainer* editor = Editor();
  if (!editor) return;
  const FanEditorState& state = Current();
  editor->SetRecord(state.pixels);
  editor->SetFanOff(state.fan_off);
  editor->SetControlType(state.control_type);
  editor->SetMode(state.mode);
  editor->PlacePoints(state.points);
  if (state.changed) editor->MarkChanged();
}

void FocusFanElement(FanMode mode) {
  for (const ProfileButton& button : kProfileButtons) {
    if (button.mode != mode) continue;
    if (ElementNode* node = FanWindow().FindNodeByKey(button.style)) node->Focus();
  }
}

bool IsFanCurveChanged() {
  const CFanCurveContainer* editor = Editor();
  if (!editor) return false;
  return PixelsToFanPoints(editor->record().manual()) != PixelsToFanPoints(editor->GetPoints());
}

// Of the chosen fan: each fan keeps its own until it is applied or undone.
void UpdateFanButtons(bool unchanged) {
  Current().unapplied = !unchanged;
  RefreshControls();
}

void ApplyFanCurve() {
  const CFanCurveContainer* editor = Editor();
  if (!editor) return;
  const Status applied =
      ApplyFanSettings(CurrentFan().fan_id, editor->mode(), PixelsToFanPoints(editor->GetPoints()),
                       editor->control_type(), editor->fan_off());
  if (Succeeded(applied)) return;
  ReportIfFailed(applied, "Fan settings not programmed");
  // An Ok box has only the one answer.
  (void)ShowMessageBox(Text{StringId::FanPageTitle}, Text{StringId::FanNotProgrammed},
                       MessageBoxType::Ok);
}

void OnFanApply() {
  CFanCurveContainer* editor = Editor();
  if (!editor) return;
  if (editor->mode() == FanMode::Manual) editor->SavePoints();
  ApplyFanCurve();
  FocusFanElement(editor->mode());
  UpdateFanButtons(true);
}

void OnFanUndo() {
  CFanCurveContainer* editor = Editor();
  if (!editor) return;
  editor->RestorePoints();
  FocusFanElement(editor->mode());
  UpdateFanButtons(true);
}

void OnFanProfileButton(FanMode mode) {
  CFanCurveContainer* editor = Editor();
  if (!editor) return;
  if (mode == FanMode::Manual) {
    SelectFanRecord(CurrentFan().fan_id, editor->control_type());
    FanRecord record = editor->record();
    record.manual() = EditorRecord(WorkingFanRecord(page.current)).manual();
    editor->SetRecord(record);
    editor->PlacePoints(record.manual());
  }
  editor->SetMode(mode);
  UpdateFanButtons(mode == FanMode::Manual && editor->changed() ? !IsFanCurveChanged() : true);
  ApplyFanCurve();
}

// The switch is on for PWM, which its left half names.
void OnFanTypeSwitch(bool pwm_on) {
  CFanCurveContainer* editor = Editor();
  if (!editor) return;
  const bool dc = !pwm_on;
  if (dc) editor->SetFanOff(false);
  const uint32_t pwm = dc ? 0 : 1;
  SelectFanRecord(CurrentFan().fan_id, pwm);
  const FanMode mode = editor->mode();
  const bool fan_off = editor->fan_off();
  editor->SetRecord(EditorRecord(WorkingFanRecord(page.current)));
  editor->SetControlType(pwm);
  editor->SetFanOff(fan_off && !dc);
  editor->SetMode(mode);
  editor->PlacePoints(editor->record().manual());
  OnFanApply();
}

void OnFanOffSwitch(bool on) {
  CFanCurveContainer* editor = Editor();
  if (!editor) return;
  editor->SetFanOff(on);
  editor->MarkChanged();
  UpdateFanButtons(false);
}

void OnFanCurveChanged() { UpdateFanButtons(!IsFanCurveChanged()); }

void ChooseFan(size_t index) {
  KeepEditorState();
  page.current = index;
  page.list_focused = false;
  ShowEditorState();
  RefreshControls();
  FocusFanElement(Current().mode);
}

void OnFanListFocus(bool gained) {
  page.list_focused = gained;
  RefreshControls();
}

// Each request is a new install, which the platform is told of; the one before is taken back
// first, so that requests do not pile up on handles of their own.
void RequestFanTuning() {
  // Apart from the page's state, which opening the page clears: the next request takes it back.
  static efi::Handle last_request = nullptr;
  if (last_request) {
    const Status taken_back = UninstallProtocol(last_request, kFanTuningRequestGuid, nullptr);
    if (taken_back == Status::AccessDenied) return;  // the platform is still at it
    last_request = nullptr;
  }
  ReportIfFailed(InstallProtocol(last_request, kFanTuningRequestGuid, nullptr),
                 "Fan tuning not requested");
}

void OnOptimizeAll() {
  RequestFanTuning();
  BuildFanModel();
  RefreshFanMiniGraph();
  LoadEditorStates();
  ShowEditorState();
  RefreshControls();
  FocusFanElement(Current().mode);
}

void OnFanPageExit() {
  RefreshFanMiniGraph();
  ShowReturnWindow();
}

// ---- What the controls show

bool IsManual() { return Editor() && Editor()->mode() == FanMode::Manual; }

ControlState ProfileState() {
  return page.list_focused ? ControlState::Disabled : ControlState::Normal;
}

ControlState ChangeButtonState() {
  return page.list_focused || !Current().unapplied ? ControlState::Disabled : ControlState::Normal;
}

ControlState TypeSwitchState() {
  if (!CurrentFan().has_type_switch) return ControlState::Hidden;
  return ProfileState();
}

// Only a fan that can stop, and only for a Manual curve.
ControlState FanOffState() {
  const CFanCurveContainer* editor = Editor();
  const bool capable = editor && editor->control_type() == std::to_underlying(FanCurveKind::Pwm) &&
                       CurrentFan().has_type_switch;
  if (!capable) return ControlState::Hidden;
  return IsManual() && !page.list_focused ? ControlState::Normal : ControlState::Disabled;
}

ElementTemplate WithState(ElementTemplate element, std::function<ControlState()> state) {
  element.handlers.state = std::move(state);
  return element;
}

ElementTemplate Switch(StyleKey style, std::function<bool()> value,
                       std::function<void(bool)> changed) {
  return {ElementType::ToggleSwitch,
          style,
          ValueKind::Boolean,
          {.value = [value = std::move(value)] { return Value{value()}; },
           .on_activate =
               [changed = std::move(changed)](const ActionEvent& event) {
                 changed(event.number.value_or(0) != 0);
                 RefreshControls();
               }}};
}

ScreenTemplate FanEntries() {
  ScreenTemplate entries;
  for (size_t i = 0; i < kFans; ++i) {
    ElementTemplate entry = Button(fan::kFanEntry, kFanHeaders[i].name, [i] { ChooseFan(i); });
    entry.handlers.on_focus = OnFanListFocus;
    entries.push_back(std::move(entry));
  }
  return entries;
}

ScreenTemplate ProfileButtons() {
  ScreenTemplate buttons;
  for (const ProfileButton& button : kProfileButtons) {
    buttons.push_back(WithState(
        Button(button.style, button.name, [mode = button.mode] { OnFanProfileButton(mode); }),
        ProfileState));
  }
  const auto toggle_fan_off = [](const ActionEvent&) {
    OnFanOffSwitch(!(Editor() && Editor()->fan_off()));
  };
  buttons.push_back(WithState({ElementType::ImageButton,
                               fan::kFanOffSwitch,
                               ValueKind::None,
                               {.on_activate = toggle_fan_off}},
                              FanOffState));
  buttons.push_back(WithState(Label(fan::kFanOffLabel, StringId::FanOff), FanOffState));
  return buttons;
}

// The numbers along the curve's axes: every grid line of the temperatures, every second one of the
// duties.
constexpr uint32_t kTemperatureMarks[] = {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100};
constexpr uint32_t kDutyMarks[] = {0, 20, 40, 60, 80, 100};

// Where the editor draws a point of that temperature and duty in percent, on a 1024 x 768 screen.
gfx::IntPoint CurvePoint(uint32_t temperature, uint32_t percent) {
  FanProfile point{};
  point.temperature.fill(temperature);
  point.duty.fill(PercentToDuty(percent));
  const FanProfile pixels = FanPointsToPixels(point, kFanGraphWidth, kFanGraphHeight);
  constexpr int kMargin = CFanCurveContainer::kMargin;
  return {fan::kCurveAreaX + kMargin + static_cast<int>(pixels.temperature[0]),
          fan::kCurveAreaY + kMargin + static_cast<int>(pixels.duty[0])};
}

ScreenTemplate ScaleNumbers() {
  ScreenTemplate numbers;
  for (const uint32_t t : kTemperatureMarks) {
    numbers.push_back(Label(fan::kTemperatureNumber, Format(u"%d", t)));
  }
  for (const uint32_t p : kDutyMarks) numbers.push_back(Label(fan::kDutyNumber, Format(u"%d", p)));
  return numbers;
}

// Centres each number on its grid line, in the order ScaleNumbers made them.
void PlaceScaleNumbers(ElementNode& root) {
  size_t temperature = 0;
  size_t duty = 0;
  for (const Ref<ElementNode>& node : root.children()) {
    if (node->style() == fan::kTemperatureNumber) {
      const int x = CurvePoint(kTemperatureMarks[temperature++], 0).x;
      node->SetAttribute({style::Attr::X, x - fan::kScaleNumberWidth / 2});
    } else if (node->style() == fan::kDutyNumber) {
      const int y = CurvePoint(0, kDutyMarks[duty++]).y;
      node->SetAttribute({style::Attr::Y, y - fan::kScaleNumberHeight / 2});
    }
  }
}

ElementTemplate CurveEditor() {
  ScreenTemplate points;
  // Only the inner points of a Manual curve can be moved; the ends stay as the editor's limits.
  for (size_t i = 0; i < kFanPoints; ++i) {
    points.push_back(WithState(Image(fan::kPoint), [i] {
      const bool movable = IsManual() && i > 0 && i + 1 < kFanPoints;
      return movable ? ControlState::Normal : ControlState::Hidden;
    }));
  }
  return Container(ElementType::FanCurve, fan::kCurveArea, std::move(points),
                   {.on_activate = [](const ActionEvent&) { OnFanCurveChanged(); }});
}

void BuildFanPage() {
  // clang-format off
  ScreenTemplate elements = {
      Image(style::kBackdrop),
      Image(style::kHeaderBackdrop),
      Image(style::kHeaderRule),
      BrandMark(),
      Label(fan::kTitle, StringId::FanPageTitle),
      Label(fan::kHelp, StringId::FanPageHelp),
      Image(fan::kFanPanelCard),
      Page(fan::kFanPanel, {
          Button(fan::kOptimizeAll, StringId::FanOptimizeAll, OnOptimizeAll),
          Image(fan::kFanListRule),
          Container(ElementType::VerticalList, fan::kFanList, FanEntries()),
      }),
      Label(fan::kFanName, [] { return engine::GetHiiString(CurrentFan().name); }),
      Page(fan::kTypeSwitchBox, {
          WithState(Switch(fan::kTypeSwitch, [] { return Editor() && Editor()->control_type() == 1; },
                           OnFanTypeSwitch), TypeSwitchState),
      }),
      WithState(Image(fan::kGraphActive), [] {
        return page.list_focused ? ControlState::Hidden : ControlState::Normal; }),
      WithState(Image(fan::kGraphInactive), [] {
        return page.list_focused ? ControlState::Normal : ControlState::Hidden; }),
      Label(fan::kDutyAxis, StringId::FanGraphDuty),
      Label(fan::kTemperatureAxis, StringId::FanGraphTemperature),
  };
  const ScreenTemplate numbers = ScaleNumbers();
  elements.insert(elements.end(), numbers.begin(), numbers.end());
  elements.insert(elements.end(), {
      CurveEditor(),
      Page(fan::kControls, {
          Page(fan::kProfiles, ProfileButtons()),
          Page(fan::kButtons, {
              WithState(Button(fan::kUndo, StringId::FanUndo, OnFanUndo), ChangeButtonState),
              WithState(Button(fan::kApply, StringId::FanApply, OnFanApply), ChangeButtonState),
              Button(fan::kExit, StringId::ExitEscape, OnFanPageExit),
          }),
      }),
  });
  // clang-format on
  PlaceScaleNumbers(FanWindow().Build(Screen(fan::kRoot, {.on_escape = OnFanPageExit}, elements)));
}

}  // namespace

Window& FanWindow() {
  // The page's window, made on first use and reached only through this function.
  static Window window{Window::Kind::Screen};
  return window;
}

void OpenFanPage() {
  BuildFanModel();
  page = {};
  LoadEditorStates();
  BuildFanPage();
  ShowWindow(FanWindow(), FanWindow().FindNodeByKey(fan::kFanEntry));
  ShowEditorState();
  page.list_focused = false;
  RefreshControls();
  FocusFanElement(Current().mode);
}

void OnF6Key() {
  Window* shown = Windows().shown;
  if (shown == &AdvancedFrame() || shown == &LumoWindow()) OpenFanPage();
}

}  // namespace frontend
