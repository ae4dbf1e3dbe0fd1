#pragma once

#include <optional>

#include "post/screen/screen_picture.h"
#include "post/text/screen_buffer.h"

namespace post {

// Makes the text screen visible for a popup and puts back what the popup covered.
//
// Text stays off the screen while a logo or the graphical setup has it, so these always get it
// back afterwards. On the plain text screen a popup stays until something is drawn over it, unless
// its owner asks otherwise.
class PopupBackdrop {
 public:
  enum class Restore { GraphicsOnly, Always };

  explicit PopupBackdrop(Restore restore);
  PopupBackdrop(const PopupBackdrop&) = delete;
  ~PopupBackdrop();

  // The popup is to stay on the screen.
  void Abandon();

 private:
  bool over_graphics_;
  SavedScreen text_;
  std::optional<ScreenPicture> picture_;
};

}  // namespace post
