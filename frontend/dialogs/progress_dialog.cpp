#include "frontend/dialogs/progress_dialog.h"

#include <algorithm>

#include "engine/strings/hii_strings.h"
#include "frontend/elements/window.h"
#include "platform/firmware.h"
#include "platform/format.h"
#include "resources/string_id.h"
#include "resources/styles/progress_dialog.h"
#include "toolkit/controls/shared_state.h"
#include "toolkit/core/desktop.h"
#include "toolkit/core/loop/application.h"
#include "toolkit/core/view/pointer_icon.h"

namespace frontend {
namespace {

namespace progress = style::progress;

constexpr uint64_t kFull = 100;

struct ProgressDialog {
  Window window{Window::Kind::Overlay};
  String title;
  String message;
  uint64_t percent = 0;        // At most full: the bar and the text show the same.
  bool shows_percent = false;  // The text waits for the first update.
};

ProgressDialog& Dialog() {
  // The dialog's own state, made on first use and reached only through this function.
  static ProgressDialog dialog;
  return dialog;
}

String PercentText() {
  if (!Dialog().shows_percent) return {};
  return Format(engine::GetHiiString(StringId::ProgressPercent), Dialog().percent);
}

void BuildProgressBox() {
  // clang-format off
  Dialog().window.Build(Popup(style::kFullScreen, {}, {
      Image(style::kVeil),
      Image(progress::kBand),
      Image(progress::kBandRule),
      Label(progress::kTitle, [] { return Dialog().title; }),
      Label(progress::kMessage, [] { return Dialog().message; }),
      Label(progress::kPercent, PercentText),
      {ElementType::ProgressBar, progress::kBar, ValueKind::Unsigned32,
       {.value = [] { return Dialog().percent; }}},
  }));
  // clang-format on
}

void ShowPointerIcon(bool shown) {
  if (!toolkit::IsDesktopOpen()) return;
  toolkit::GetDesktop().pointer_icon().view().SetVisible(shown);
}

// Paints the dialog in one turn of a modal loop, and returns to the operation.
void ShowProgress() {
  ProgressDialog& dialog = Dialog();
  if (!dialog.window.root()) BuildProgressBox();
  dialog.window.root()->MarkNodeTreeForUpdate();
  ShowWindow(dialog.window);
  toolkit::CApplication& application = toolkit::GetApplication();
  application.ClearLeftHeld();
  const ScopedValue running{toolkit::SharedState().modal_dialog, true};
  const toolkit::ModalPumpOnce pump_once;
  application.RunModal();
}

}  // namespace

Status RunProgressDialog(ProgressOperation operation, const char16_t* title,
                         const char16_t* message, uint64_t percent, void** box) {
  ProgressDialog& dialog = Dialog();
  switch (operation) {
    case ProgressOperation::Open:
      dialog.title = title ? title : u"";
      dialog.message = message ? message : u"";
      dialog.percent = std::min(percent, kFull);
      dialog.shows_percent = false;
      ShowPointerIcon(false);
      ShowProgress();
      return Status::Success;
    case ProgressOperation::Update:
      dialog.title = title ? title : u"";
      dialog.message = message ? message : u"";
      if (!box) return Status::Unsupported;
      dialog.percent = std::min(percent, kFull);
      dialog.shows_percent = true;
      ShowProgress();
      return Status::Success;
    case ProgressOperation::Close:
      ShowPointerIcon(true);
      dialog.window.FreeElementTree();
      ShowReturnWindow();
      return Status::Success;
  }
  return Status::Success;
}

Status ProgressBoxEntry(ProgressOperation operation, const char16_t* title, const char16_t* message,
                        const char16_t*, uint64_t percent, void** box, KeyCombination*) {
  if (!SystemTable().con_out) return Status::NotReady;
  return RunProgressDialog(operation, title, message, percent, box);
}

}  // namespace frontend
