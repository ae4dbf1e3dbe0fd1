#include "post/screen/post_screen.h"

#include "engine/hooks.h"
#include "engine/passwords/setup_password.h"
#include "platform/debug.h"
#include "platform/firmware_file.h"
#include "post/boot/boot_items.h"
#include "post/post_manager.h"
#include "post/post_state.h"
#include "post/screen/boot_logo_table.h"
#include "post/screen/post_messages.h"
#include "post/screen/progress_bar.h"
#include "post/screen/quiet_boot.h"
#include "post/screen/screen_picture.h"
#include "post/text/console.h"

namespace post {
namespace {

constexpr int kGlyphWidth = efi::kGlyphWidth;
constexpr int kGlyphHeight = efi::kGlyphHeight;

bool IsLargerThanScreen(TextSize size) {
  return size.columns > ScreenColumns() && size.rows > ScreenRows();
}

void FitScreenToConsole() {
  const TextSize console = QueryConsoleSize().value_or(kFallbackTextSize);
  if (console.columns < ScreenColumns() || console.rows < ScreenRows()) {
    ReflowScreenBuffer(console.columns);
    AdoptConsoleSize();
  } else if (IsLargerThanScreen(console) && !Flow().quiet_boot) {
    SelectTextMode();
  }
}

bool ShowsLogo() { return Flow().quiet_boot && EngineGraphicsOutput(); }

// What a prompt inside PreservePostScreen saved before it drew; prompts may nest.
struct SavedPostScreen {
  SavedPostScreen* outer = nullptr;
  bool taken = false;
  std::optional<ScreenPicture> logo;
};
// The innermost prompt's saved screen, while prompts are nested.
SavedPostScreen* saved_post_screen = nullptr;

// Draws at the top left of the text area, which is centred on the display. Returns the rows taken.
int DrawPostLogo() {
  const Result<PoolBuffer> file = ReadFirmwareSection(kPostLogoFileGuid, efi::SectionType::Raw);
  if (!file) return 0;
  const TextSize text = QueryConsoleSize().value_or(kFallbackTextSize);
  const ImagePosition corner{Placement::LeftTop,
                             (ScreenBounds().width() - text.columns * kGlyphWidth) / 2,
                             (ScreenBounds().height() - text.rows * kGlyphHeight) / 2};
  const Result<DrawnLogo> logo = DrawLogoImage(file->View(), corner, LogoFit::KeepMode);
  return logo ? (logo->area.height() + kGlyphHeight - 1) / kGlyphHeight : 0;
}

}  // namespace

QuietBootSetting ReadQuietBootSetting() {
  const auto variable = engine::ReadEngineVariable();
  return variable ? QuietBootSetting{variable->quiet_boot} : QuietBootSetting::Off;
}

void InitPostScreen() {
  BuildLanguageList();
  Flow().quiet_boot = ReadQuietBootSetting() != QuietBootSetting::Off;
  if (HasConsole()) FitScreenToConsole();

  if (ShowsLogo()) {
    engine::State().post_state = PostState::QuietBootLogo;
    SetScreenMode(ScreenMode::Graphics);
    ClearGraphicsScreen();
    engine::CallHook(engine::HookPostLogo, DrawQuietBootScreen);
    if (ProgressBar().started()) {
      ReportIfFailed(PostManager().StepPostProgressBar(), "Progress bar not stepped");
    }
  }
  if (!HasConsole()) return;
  if (!ShowsLogo()) {
    HideLogo();
    DrawPostScreen();
  }
  engine::CallHook(engine::HookPostScreenDone);
}

void DrawPostScreen() {
  if (!HasConsole()) return;
  SetScreenMode(ScreenMode::Text);
  if (IsLargerThanScreen(QueryConsoleSize().value_or(kFallbackTextSize))) SelectTextMode();
  // Text shares the frame buffer with the logo, so nothing may clear the console after this.
  ClearConsole();
  InstallBgrtTable();

  PostState& state = engine::State().post_state;
  if (state == PostState::BootMenu || state == PostState::Booting) return;
  // Leaving the logo late must not take back that the boot options are there.
  if (state < PostState::BootOptionsBuilt) state = PostState::TextScreen;
  SetPostAreaTop(EngineGraphicsOutput() ? DrawPostLogo() : 0);
  engine::CallHook(engine::HookPostScreenDrawn);
}

void PreservePostScreen(const std::function<bool()>& prompt) {
  SavedPostScreen saved{.outer = std::exchange(saved_post_screen, &saved)};
  ScopeExit leave{[&] { saved_post_screen = saved.outer; }};
  const SavedScreen messages = SaveScreenBuffer();
  if (!prompt()) return;

  Screen().current = *messages;
  if (saved.logo && ShowsLogo()) {
    SetScreenMode(ScreenMode::Graphics);
    saved.logo->Show();
  } else if (!ShowsLogo()) {
    HideLogo();
    DrawPostScreen();
  }
}

void SavePostScreenForPrompt() {
  SavedPostScreen* saved = saved_post_screen;
  if (!saved || std::exchange(saved->taken, true)) return;
  if (Flow().quiet_boot) saved->logo = ScreenPicture::Take();
}

}  // namespace post
