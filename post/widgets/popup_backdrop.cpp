#include "post/widgets/popup_backdrop.h"

#include <algorithm>
#include <vector>

#include "platform/firmware.h"
#include "post/post_state.h"
#include "post/screen/boot_logo_table.h"
#include "post/text/console.h"

namespace post {
namespace {

// The popups on the screen, the lowest first.
std::vector<PopupBackdrop*>& OpenBackdrops() {
  // Not with any one popup's owner: a popup's timer may end it while another one runs its loop.
  static std::vector<PopupBackdrop*> open;
  return open;
}

}  // namespace

PopupBackdrop::PopupBackdrop(Restore restore, std::function<void()> repaint)
    : over_graphics_(IsScreenInGraphicsMode()), repaint_(std::move(repaint)) {
  // A popup's timer must not end another one half-way through these steps.
  const TplScope hold_timers{efi::Tpl::Callback};
  std::vector<PopupBackdrop*>& open = OpenBackdrops();
  const bool over_restored_popup = !open.empty() && open.back()->text_;
  if (over_graphics_ || over_restored_popup || restore == Restore::Always ||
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
  open.push_back(this);
}

PopupBackdrop::~PopupBackdrop() {
  const TplScope hold_timers{efi::Tpl::Callback};
  std::vector<PopupBackdrop*>& open = OpenBackdrops();
  const auto self = std::ranges::find(open, this);
  const std::vector<PopupBackdrop*> above(std::next(self), open.end());
  open.erase(self);
  if (!text_) return;
  if (above.empty()) {
    PutBack();
    return;
  }
  ShowWhatWasUnder();
  PopupBackdrop& next = *above.front();
  next.over_graphics_ = over_graphics_;
  next.text_ = std::move(text_);
  next.picture_ = std::move(picture_);
  for (PopupBackdrop* popup : above) {
    if (popup->repaint_) popup->repaint_();
  }
  FlushScreen();
}

void PopupBackdrop::Abandon() {
  text_.reset();
  if (over_graphics_) InstallBgrtTable();
}

void PopupBackdrop::PutBack() {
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

// Over graphics the text screen showed blank cells around the popups, over the picture: the
// blanks wipe the popup from the console, and the picture comes back where it stood.
void PopupBackdrop::ShowWhatWasUnder() const {
  if (over_graphics_) {
    ClearScreenBuffer();
  } else {
    Screen().current = *text_;
  }
  MarkScreenDirty();
  FlushScreen();
  if (over_graphics_ && picture_) picture_->Show();
}

}  // namespace post
