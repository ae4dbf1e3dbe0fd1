#include "frontend/screens/front_page.h"

#include <algorithm>

#include "engine/boot/boot_option_record.h"
#include "engine/message_templates.h"
#include "frontend/boot_from_setup.h"
#include "frontend/dialogs/message_box.h"
#include "frontend/elements/window.h"
#include "frontend/front_end.h"
#include "frontend/screens/boot_order_edit.h"
#include "frontend/setup_screens.h"
#include "platform/byte_reader.h"
#include "platform/debug.h"
#include "platform/protocols/guids.h"
#include "platform/protocols/post_services.h"
#include "platform/variable.h"
#include "post/boot/boot_now.h"
#include "post/boot/launch.h"
#include "resources/string_id.h"
#include "resources/styles/front_page.h"

namespace frontend {
namespace {

namespace front = style::front;

constexpr StringView kLayoutName = u"FPLayoutOrder";
constexpr StringView kBootOrderName = u"BootOrder";

// The movable buttons' indices in the front page's template, as the stored layout names them.
constexpr uint16_t kFirstButton = 5;
constexpr uint16_t kButtonCount = 5;

// The front page's windows, built once a run and reached only in this file.
Window front_page{Window::Kind::Screen};
Window boot_order_window{Window::Kind::Screen};
Window bbs_popup{Window::Kind::Screen};

struct FrontPageState {
  // By place, until the layout is saved.
  std::optional<std::vector<uint16_t>> layout;
  // The boot order as dragged in the boot-order window, until it is written or dropped.
  std::optional<BootOrder> boot_order;
};

// The screen's own state, reached only in this file.
FrontPageState state;

// ---- The front page

void OpenSetupFromFrontPage() { ReportIfFailed(EnterSetupScreens(), "Setup not entered"); }

void ContinueBoot() { QuitFrontEnd(); }

void LaunchShell() {
  const Status status = BootFromSetup([] {
    if (Succeeded(post::BootFirmwareFile(kShellFileGuid))) return Status::Success;
    return post::BootFilePath(u"shell.efi");
  });
  ReportIfFailed(status, "Shell not started");
}

void OpenBootOrderWindow();
void OpenBbsPopup();

ElementTemplate FrontButton(uint16_t index) {
  switch (index - kFirstButton) {
    case 0: return Button(front::kSetupButton, StringId::FrontSetup, OpenSetupFromFrontPage);
    case 1: return Button(front::kContinueButton, StringId::FrontContinue, ContinueBoot);
    case 2: return Button(front::kShellButton, StringId::FrontShell, LaunchShell);
    case 3: return Button(front::kBootOrderButton, StringId::BootOrderTitle, OpenBootOrderWindow);
    default: return Button(front::kBbsButton, StringId::BbsMenuTitle, OpenBbsPopup);
  }
}

std::vector<uint16_t> LoadLayout() {
  const Result<ByteVector> stored = GetVariable(kLayoutName, kFrontPageLayoutGuid);
  return ArrangeFrontPageButtons(stored ? ReadArray<uint16_t>(*stored) : std::vector<uint16_t>{});
}

void OnButtonsDropped(const ActionEvent& event) {
  if (event.order.size() == kButtonCount)
    state.layout.emplace(event.order.begin(), event.order.end());
}

// ---- The boot-order window

StyleKey BootRowStyle(uint16_t number) {
  switch (GetBootDeviceIcon(number)) {
    case BootDeviceIcon::Floppy: return front::kFloppyRow;
    case BootDeviceIcon::Optical: return front::kOpticalRow;
    case BootDeviceIcon::Usb: return front::kUsbRow;
    case BootDeviceIcon::Other: break;
  }
  return front::kDiskRow;
}

BootOrder StoredBootOrder() {
  const Result<ByteVector> stored = GetVariable(kBootOrderName, efi::kGlobalVariableGuid);
  return stored ? ReadArray<uint16_t>(*stored) : BootOrder{};
}

BootOrder EditedBootOrder() { return state.boot_order ? *state.boot_order : StoredBootOrder(); }

// Hidden options have no row and keep their places in the order.
BootOrder ShownBootOptions() {
  BootOrder shown;
  std::ranges::copy_if(EditedBootOrder(), std::back_inserter(shown), [](uint16_t number) {
    const engine::BootOptionRecord* option = engine::FindBootOption(number);
    return option && !option->IsHidden();
  });
  return shown;
}

void OnBootRowsDropped(const ActionEvent& event) {
  if (!event.order.empty()) state.boot_order = ReorderShownOptions(EditedBootOrder(), event.order);
}

void FillBootOrderList() {
  ElementNode* list = boot_order_window.FindNodeByKey(front::kRows);
  if (!list) return;
  list->RemoveChildNodes();
  for (const uint16_t number : ShownBootOptions()) {
    AppendElement(*list,
                  Button(BootRowStyle(number), [number] { return BootOptionName(number); }, {}));
  }
  list->RequestUpdate(UpdateState::Rebuild);
}

void WriteEditedBootOrder() {
  if (!state.boot_order) return;
  ReportIfFailed(SetVariable(kBootOrderName, efi::kGlobalVariableGuid, kVariableStored,
                             ElementBytes(*state.boot_order)),
                 "Boot order not stored");
  state.boot_order.reset();
}

void AskSaveBootOrder() {
  const engine::MessageBoxTemplate& question =
      engine::GetMessageTemplate(engine::Message::SaveAndExit);
  if (ShowMessageBox(question, MessageBoxType::YesNo) != kAnswerOk) {
    return ShowWindow(boot_order_window);
  }
  WriteEditedBootOrder();
  ShowFrontPage();
}

void OpenBootOrderWindow() {
  FillBootOrderList();
  ShowWindow(boot_order_window);
  NumberRows(*boot_order_window.FindNodeByKey(front::kRows), ShownBootOptions());
}

// ---- The BBS popup

void AskBbsMenu() {
  const engine::MessageBoxTemplate& question =
      engine::GetMessageTemplate(engine::Message::SaveAndExit);
  if (ShowMessageBox(question, MessageBoxType::YesNo) != kAnswerOk) return ShowWindow(bbs_popup);
  ShowFrontPage();
}

void FillBbsList() {
  ElementNode* list = bbs_popup.FindNodeByKey(front::kBbsList);
  if (!list) return;
  list->RemoveChildNodes();
  ReportIfFailed(post::BuildBootNowList(), "Boot list not built");
  for (size_t entry = 0;; ++entry) {
    if (entry >= post::BootNow().names.size()) break;
    const std::optional<String> name = post::GetBootNowEntryName(entry);
    if (!name) continue;
    AppendElement(*list, Button(front::kBbsRow, *name, [entry] {
      ReportIfFailed(BootFromSetup([entry] { return post::BootBootNowEntry(entry); }),
                     "Boot from the boot popup");
    }));
  }
  list->RequestUpdate(UpdateState::Rebuild);
}

void OpenBbsPopup() {
  FillBbsList();
  ShowWindow(bbs_popup);
}

}  // namespace

std::vector<uint16_t> ArrangeFrontPageButtons(std::span<const uint16_t> stored) {
  std::vector<uint16_t> placed;
  const auto is_placed = [&](uint16_t index) {
    return std::ranges::find(placed, index) != placed.end();
  };
  auto entry = stored.begin();
  for (uint16_t own = kFirstButton; own < kFirstButton + kButtonCount; ++own) {
    const bool movable = entry != stored.end() && *entry >= kFirstButton &&
                         *entry < kFirstButton + kButtonCount && !is_placed(*entry);
    if (movable) {
      placed.push_back(*entry++);
      continue;
    }
    uint16_t item = own;
    while (is_placed(item)) item = item + 1 < kFirstButton + kButtonCount ? item + 1 : kFirstButton;
    placed.push_back(item);
  }
  return placed;
}

void BuildFrontPage() {
  state.layout = LoadLayout();
  ScreenTemplate buttons;
  for (const uint16_t index : *state.layout) buttons.push_back(FrontButton(index));
  const std::vector<uint16_t> order = *state.layout;
  // clang-format off
  front_page.Build(Screen(front::kRoot, {}, {
      Image(style::kBackdrop),
      Label(front::kStart, StringId::FrontStart),
      {ElementType::ReorderList, front::kButtons, ValueKind::IdList,
       {.value = [order] { return Value{toolkit::IdList{order}}; },
        .on_activate = OnButtonsDropped},
       std::move(buttons)},
      Label(front::kHint, StringId::FrontPageHint),
  }));
  // clang-format on
}

void BuildBootOrderWindow() {
  // clang-format off
  boot_order_window.Build(Screen(front::kRoot, {.on_escape = AskSaveBootOrder}, {
      Image(style::kBackdrop),
      Button(front::kBack, String{}, AskSaveBootOrder),
      Label(front::kTitle, StringId::BootTitle),
      Container(ElementType::VerticalList, front::kSideList, {
          Label(front::kSideTab, StringId::BootOrderTitle),
      }),
      {ElementType::ReorderList, front::kRows, ValueKind::IdList,
       {.value = [] { return Value{ShownBootOptions()}; }, .on_activate = OnBootRowsDropped}},
  }));
  // clang-format on
  state.boot_order.reset();
}

void BuildBbsPopup() {
  // clang-format off
  bbs_popup.Build(Screen(front::kRoot, {.on_escape = AskBbsMenu}, {
      Image(style::kBackdrop),
      Button(front::kBack, String{}, AskBbsMenu),
      Label(front::kTitle, StringId::BbsMenuTitle),
      Container(ElementType::VerticalList, front::kBbsList),
  }));
  // clang-format on
}

void ShowFrontPage() {
  SetReturnWindow(front_page);
  ShowReturnWindow();
  if (state.layout) NumberRows(*front_page.FindNodeByKey(front::kButtons), *state.layout);
}

void SaveFrontPageLayout() {
  if (!state.layout) return;
  ReportIfFailed(SetVariable(kLayoutName, kFrontPageLayoutGuid, kVariableStored,
                             ElementBytes(*std::exchange(state.layout, std::nullopt))),
                 "Front page layout not stored");
}

BootDeviceIcon GetBootDeviceIcon(uint16_t option_number) {
  const engine::BootOptionRecord* option = engine::FindBootOption(option_number);
  if (!option) return BootDeviceIcon::Other;
  const std::vector<DevicePathNode> nodes = option->device_path.Nodes();
  if (option->IsLegacy() && !nodes.empty()) {
    const Result<efi::BbsNode> bbs = ReadAt<efi::BbsNode>(nodes.front().data);
    if (!bbs) return BootDeviceIcon::Other;
    switch (bbs->device_type) {
      case std::to_underlying(BootDeviceIcon::Floppy): return BootDeviceIcon::Floppy;
      case std::to_underlying(BootDeviceIcon::Optical): return BootDeviceIcon::Optical;
      case std::to_underlying(BootDeviceIcon::Usb): return BootDeviceIcon::Usb;
      default: return BootDeviceIcon::Other;
    }
  }
  // A full path leads to the disc through its controller.
  const bool optical = std::ranges::any_of(
      nodes, [](const DevicePathNode& node) { return node.kind == efi::DevicePathKind::CdRom; });
  return optical ? BootDeviceIcon::Optical : BootDeviceIcon::Other;
}

}  // namespace frontend
