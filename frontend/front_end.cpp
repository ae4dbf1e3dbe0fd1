#include "frontend/front_end.h"

#include "engine/hooks.h"
#include "engine/services/form_browser.h"
#include "engine/state.h"
#include "engine/support/hob_list.h"
#include "engine/teardown.h"
#include "frontend/boot_from_setup.h"
#include "frontend/dialogs/list_popup.h"
#include "frontend/dialogs/message_box.h"
#include "frontend/dialogs/progress_dialog.h"
#include "frontend/elements/window.h"
#include "frontend/screens/blank_window.h"
#include "frontend/screens/front_page.h"
#include "frontend/setup_screens.h"
#include "frontend/state.h"
#include "frontend/tools/flash_tool.h"
#include "platform/debug.h"
#include "platform/firmware.h"
#include "platform/hardware.h"
#include "platform/protocol.h"
#include "platform/protocols/guids.h"
#include "platform/protocols/image_resource.h"
#include "platform/protocols/pointer_device.h"
#include "platform/variable.h"
#include "post/boot/boot_items.h"
#include "post/post_state.h"
#include "post/text/console.h"
#include "toolkit/core/desktop.h"
#include "toolkit/core/loop/application.h"
#include "toolkit/core/view/frame_buffer.h"

namespace frontend {
namespace {

// While it exists, the popups that other drivers ask of the post manager are graphical dialogs.
class [[nodiscard]] GraphicalPostManager {
 public:
  GraphicalPostManager() : protocol_(LocateProtocol<PostManagerProtocol>()) {
    if (!protocol_) return;
    text_mode_ = *protocol_;
    protocol_->PostMessageBox = ShowMessageBoxTexts;
    protocol_->StartPostProgressBar = [](auto...) { return Status::Success; };
    protocol_->StepPostProgressBar = [] { return Status::Success; };
    protocol_->ShowPopupMenu = ShowListPopup;
    protocol_->ShowProgressBox = ProgressBoxEntry;
  }
  GraphicalPostManager(const GraphicalPostManager&) = delete;

  ~GraphicalPostManager() {
    if (protocol_) *protocol_ = text_mode_;
  }

 private:
  PostManagerProtocol* protocol_;
  PostManagerProtocol text_mode_{};
};

// While it exists, the setup owns the screen: what is written to the text console stays off it,
// also after a text power-on screen. A save lets a driver's prompt through for a while.
class [[nodiscard]] GraphicalScreen {
 public:
  GraphicalScreen() : was_text_(!post::IsScreenInGraphicsMode()) {
    post::SetScreenMode(ScreenMode::Graphics);
  }
  GraphicalScreen(const GraphicalScreen&) = delete;

  ~GraphicalScreen() {
    if (was_text_) post::SetScreenMode(ScreenMode::Text);
  }

 private:
  bool was_text_;
};

// Without the image set the screens still work, with placeholders for their pictures.
class [[nodiscard]] GuiImageSet {
 public:
  GuiImageSet() : images_(LocateProtocol<ImageResourceProtocol>()) {
    if (images_)
      ReportIfFailed(images_->LoadSet(images_, &kGuiImageSetGuid), "Setup images not loaded");
  }
  GuiImageSet(const GuiImageSet&) = delete;

  ~GuiImageSet() {
    // Refused only for a set that is not loaded, which leaves nothing to free.
    if (images_) (void)images_->UnloadSet(images_, &kGuiImageSetGuid);
  }

 private:
  ImageResourceProtocol* images_;
};

bool IsFlashBootMode() {
  const efi::BootMode mode = engine::GetBootMode();
  return mode == efi::BootMode::FlashUpdate || mode == efi::BootMode::Recovery;
}

bool IsLumoUpdateRequested() {
  const Result<ByteVector> request = GetVariable(u"EnterLumoUpdate", kLumoUpdateGuid);
  return request && *request == ByteVector{1};
}

void BuildStandingWindows() {
  BuildFrontPage();
  BuildMessageBox();
  BuildBootOrderWindow();
  BuildBbsPopup();
}

Status OpenFirstScreen() {
  if (IsFlashBootMode()) {
    ShowBlankWindow();
    EnterFlashTool();
    return Status::Success;
  }
  TRY(EnterSetupScreens());
  if (IsLumoUpdateRequested()) EnterFlashTool();
  return Status::Success;
}

Status RunGraphicalFrontEnd() {
  const ScopeExit free_windows{FreeAllWindows};
  BuildStandingWindows();
  const GraphicalPostManager post_manager;

  engine::EngineState& engine = engine::State();
  if (engine.post_state == engine::PostState::BootMenu) {
    engine.enter_setup = false;
    RunBootSelectionEntry();
    engine.enter_setup = true;
  }
  engine.post_state = engine::PostState::InSetup;

  TRY(OpenFirstScreen());
  toolkit::GetApplication().Run();
  return Status::Success;
}

Status RunOnDesktop(efi::GraphicsOutputProtocol& output, PointerDeviceProtocol& pointer) {
  const auto& mode = *output.mode->info;
  ReportIfFailed(pointer.SetArea(&pointer, 0, 0, static_cast<int32_t>(mode.horizontal_resolution),
                                 static_cast<int32_t>(mode.vertical_resolution)),
                 "Pointer area not set to the screen");
  ReportIfFailed(pointer.SetMode(&pointer, PointerMode::Graphical), "Pointer mode not set");
  ReportIfFailed(pointer.SetReporting(&pointer, PointerReporting::On), "Pointer not reporting");
  const ScopeExit stop_pointer{
      [&] { ReportIfFailed(pointer.Stop(&pointer), "Pointer not stopped"); }};

  const GuiImageSet images;
  const GraphicalScreen screen;
  TRY(toolkit::OpenDesktop(output, pointer));
  const ScopeExit close_desktop{toolkit::CloseDesktop};
  return RunGraphicalFrontEnd();
}

// A platform that has asked for a full reset gets one; the runtime services would make it warm.
void ResetSystem() {
  constexpr uint16_t kResetControlPort = 0xCF9;
  constexpr uint8_t kFullResetBit = 0x08;
  constexpr uint8_t kFullResetNow = 0x0E;

  engine::CallHook(engine::HookBeforeSetupReset);
  if (hardware::InPort8(kResetControlPort) & kFullResetBit) {
    hardware::OutPort8(kResetControlPort, kFullResetNow);
  } else {
    RuntimeServices().ResetSystem(efi::ResetType::Warm, Status::Success, 0, nullptr);
  }
}

Status StartGraphicalFrontEnd() {
  auto* output = LocateProtocol<efi::GraphicsOutputProtocol>();
  if (!output) return Status::NotFound;
  toolkit::SetGraphicsMode1024x768(*output);
  auto* pointer = LocateProtocol<PointerDeviceProtocol>();
  if (!pointer) return Status::NotFound;

  const Status status = RunOnDesktop(*output, *pointer);
  if (std::exchange(State().engine_started, false)) {
    // Hands back the status it is given, which here is success.
    (void)engine::SetupEngineTeardown(Status::Success);
  }
  if (engine::State().reset_requested) ResetSystem();
  return status;
}

}  // namespace

Status RunGraphicalSetup() {
  post::ClosePostKeyCheckTimer();
  const ScopedValue active{engine::State().setup_active, true};
  engine::FormatVersionStrings();
  post::NameLanguages();
  return StartGraphicalFrontEnd();
}

void QuitFrontEnd() { toolkit::GetApplication().Quit(); }

}  // namespace frontend
