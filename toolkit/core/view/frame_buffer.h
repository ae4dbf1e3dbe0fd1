// The graphics output under the toolkit, and the scale of the screen against the design's size.
#pragma once

#include <algorithm>
#include <span>

#include "platform/efi/graphics.h"
#include "platform/graphics/bitmap.h"

namespace toolkit {

// Every size and position of a screen's design is given for a screen of this size.
inline constexpr int kDesignWidth = 1024;
inline constexpr int kDesignHeight = 768;

class CFrameBuffer {
 public:
  // Takes the size of the output's current mode.
  void Attach(efi::GraphicsOutputProtocol& output);
  void Detach();

  // Null while none is attached.
  efi::GraphicsOutputProtocol* output() const { return output_; }
  int width() const { return width_; }
  int height() const { return height_; }

  // Copies the rectangles of a screen-sized picture to the same places on the screen.
  void BlitRects(std::span<const gfx::IntRect> rects, const gfx::Bitmap& picture);
  void ClearScreen();

  void SaveScreen();
  // Nothing when no screen could be saved.
  void RestoreScreen();

 private:
  efi::GraphicsOutputProtocol* output_ = nullptr;
  int width_ = kDesignWidth;
  int height_ = kDesignHeight;
  gfx::Bitmap saved_screen_;
};

CFrameBuffer& GetFrameBuffer();

// Sets the first mode that is 1024 pixels wide; without one the mode stays.
void SetGraphicsMode1024x768(efi::GraphicsOutputProtocol& output);

inline int GuiScreenWidth() { return GetFrameBuffer().width(); }
inline int GuiScreenHeight() { return GetFrameBuffer().height(); }
inline float GuiScaleX() { return static_cast<float>(GuiScreenWidth()) / kDesignWidth; }
inline float GuiScaleY() { return static_cast<float>(GuiScreenHeight()) / kDesignHeight; }

// A length of the design in pixels of the screen, truncated.
inline int ScaleX(int length) { return static_cast<int>(static_cast<float>(length) * GuiScaleX()); }
inline int ScaleY(int length) { return static_cast<int>(static_cast<float>(length) * GuiScaleY()); }
// A text size of the design on this screen. Texts scale by the smaller factor, so that a text
// that fits its box in the design fits it on every screen: boxes grow at least as much.
inline float GuiTextScale() { return std::min(GuiScaleX(), GuiScaleY()); }
inline int ScaleText(int size) {
  return static_cast<int>(static_cast<float>(size) * GuiTextScale());
}

}  // namespace toolkit
