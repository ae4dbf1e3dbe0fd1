#include "post/widgets/popup_backdrop.h"

#include "post/post_state.h"
#include "post/screen/boot_logo_table.h"
#include "post/text/console.h"

namespace post {

PopupBackdrop::PopupBackdrop(Restore restore) : over_graphics_(IsScreenInGraphicsMode()) {
  if (over_graphics_ || restore == Restore::Always ||
      engine::State().post_state == PostState::InSetup) {
    text_ = SaveScreenBuffer();
    picture_ = ScreenPicture::Take();
  }
  if (over_graphics_) {
    SetScreenMode(ScreenMode::Text);
    // Taken as flushed, the blank cells around the popup leave the picture alone.
    ClearScreenBuffer();
    Screen().flushed = Screen().current;
  }
  const std::optional<TextSize> console = QueryConsoleSize();
  if (console && (console->columns < ScreenColumns() || console->rows < ScreenRows())) {
    AdoptConsoleSize();
  }
}

PopupBackdrop::~PopupBackdrop() {
  if (!text_) return;
  Screen().current = *text_;
  if (over_graphics_) {
    SetScreenMode(ScreenMode::Graphics);
    InvalidateConsole();
  } else {
    MarkScreenDirty();
    FlushScreen();
  }
  if (picture_) picture_->Show();
}

void PopupBackdrop::Abandon() {
  text_.reset();
  if (over_graphics_) InstallBgrtTable();
}

}  // namespace post
