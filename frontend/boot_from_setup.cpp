#include "frontend/boot_from_setup.h"

#include "engine/hooks.h"
#include "engine/state.h"
#include "engine/strings/hii_strings.h"
#include "frontend/dialogs/list_popup.h"
#include "frontend/elements/window.h"
#include "frontend/pointer_device.h"
#include "frontend/screens/blank_window.h"
#include "platform/debug.h"
#include "post/boot/boot_now.h"
#include "post/screen/graphics_modes.h"
#include "post/text/console.h"
#include "resources/string_id.h"
#include "toolkit/core/view/compositor.h"
#include "toolkit/core/view/frame_buffer.h"

namespace frontend {
namespace {

// Lends the screen and the pointing devices to another image.
class [[nodiscard]] ScreenLoan {
 public:
  ScreenLoan() : resolution_(post::GetScreenResolution()), pointer_(*PointerDevice()) {
    toolkit::GetFrameBuffer().SaveScreen();
    ReportIfFailed(pointer_.Flush(&pointer_), "Pointer reports kept for the boot");
    ReportIfFailed(pointer_.Stop(&pointer_), "Pointer not stopped for the boot");
  }
  ScreenLoan(const ScreenLoan&) = delete;

  ~ScreenLoan() {
    ReportIfFailed(pointer_.SetMode(&pointer_, PointerMode::Graphical),
                   "Pointer mode not set back");
    ReportIfFailed(pointer_.Start(&pointer_), "Pointer not started again");
    if (post::EngineGraphicsOutput()) post::SetNearestGraphicsMode(resolution_);
    // The boot gave the screen to the text console; the setup takes it back.
    post::SetScreenMode(ScreenMode::Graphics);
    toolkit::GetFrameBuffer().RestoreScreen();
  }

 private:
  post::Resolution resolution_;
  PointerDeviceProtocol& pointer_;
};

std::vector<PopupMenuItem> ListBootEntries() {
  std::vector<PopupMenuItem> items(post::CountBootNowEntries());
  for (size_t entry = 0; entry < items.size(); ++entry) {
    const std::optional<String> name = post::GetBootNowEntryName(entry);
    items[entry].text = name && !post::IsBootNowEntryDisabled(entry)
                            ? engine::AddStringInAllLanguages(engine::EngineHiiHandle(), *name)
                            : PopupMenuItem::kDisabledMark;
  }
  items.push_back({.text = StringId::EnterSetup});
  return items;
}

// Without a choice the selection stays at the first entry: the machine boots as it would have.
void ShowBootOptionList() {
  std::vector<PopupMenuItem> items = ListBootEntries();
  post::BootNow().selection = 0;
  ShowBlankWindow();

  uint16_t index = 0;
  const Status status =
      ShowListPopup(engine::EngineHiiHandle(), StringId::SelectBootDevice, StringId::BootMenuLegend,
                    items.data(), static_cast<uint16_t>(items.size()), &index);
  if (status == Status::Unsupported) return engine::CallHook(engine::HookBeforeBoot);
  if (Failed(status)) return;
  if (index + 1u == items.size()) {
    engine::State().enter_setup = true;
  } else {
    post::BootNow().selection = index;
  }
}

}  // namespace

Status BootFromSetup(const std::function<Status()>& launch) {
  const Status status = [&] {
    const ScreenLoan loan;
    return launch();
  }();
  if (Windows().return_window) Windows().return_window->Refresh();
  ShowReturnWindow();
  return status;
}

void RunBootSelectionEntry() {
  // Building the list sets a text mode, which may take the graphics mode with it.
  const post::Resolution resolution = post::GetScreenResolution();
  ReportIfFailed(post::BuildBootNowList(), "Boot list not built");
  if (post::GetScreenResolution() != resolution) post::SetNearestGraphicsMode(resolution);

  ShowBootOptionList();
  const ScreenLoan loan;
  engine::CallHook(engine::HookBbsPopup);
}

}  // namespace frontend
