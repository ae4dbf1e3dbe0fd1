#pragma once

#include <functional>
#include <optional>

#include "post/screen/screen_picture.h"
#include "post/text/screen_buffer.h"

namespace post {

// Makes the text screen visible for a popup and puts back what the popup covered.
//
// Text stays off the screen while a logo or the graphical setup has it, so these always get it
// back afterwards. On the plain text screen a popup stays until something is drawn over it, unless
// its owner asks otherwise.
//
// Popups stand on one another in the order they opened, and need not close in the reverse order:
// a timed box goes when its time is up. One that closes under others hands what it covered to the
// next one up, which puts it back in its turn, and the others are drawn again over it.
class PopupBackdrop {
 public:
  enum class Restore { GraphicsOnly, Always };

  // `repaint` draws the popup again; without one, a popup draws itself again on its next turn.
  explicit PopupBackdrop(Restore restore, std::function<void()> repaint = {});
  PopupBackdrop(const PopupBackdrop&) = delete;
  ~PopupBackdrop();

  // The popup is to stay on the screen.
  void Abandon();

 private:
  void PutBack();
  // Shows on the text screen what was there before the popup opened.
  void ShowWhatWasUnder() const;

  bool over_graphics_;
  SavedScreen text_;
  std::optional<ScreenPicture> picture_;
  std::function<void()> repaint_;
};

}  // namespace post
