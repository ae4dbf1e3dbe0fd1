// A stand-in for the on-screen keyboard service. It is installed while the object lives.
#pragma once

#include "platform/efi/graphics.h"
#include "platform/graphics/color.h"
#include "platform/graphics/geometry.h"
#include "platform/protocols/input_panel.h"

namespace test {

struct FakeInputPanel : InputPanelProtocol {
  FakeInputPanel();
  FakeInputPanel(const FakeInputPanel&) = delete;
  ~FakeInputPanel();

  // As the service would, through the display that it was lent. The area is in screen pixels.
  Status Draw(const gfx::IntRect& area, gfx::Pixel pixel);
  std::vector<gfx::Pixel> ReadBack(const gfx::IntRect& area);

  gfx::IntRect bounds = gfx::IntRect::FromXywh(212, 500, 600, 200);
  // All of the image that GetImage hands out.
  gfx::Pixel face = 0xFF336699;

  bool started = false;
  InputPanelMode mode = InputPanelMode::Hidden;
  PointerDeviceProtocol* pointer = nullptr;
  efi::GraphicsOutputProtocol* display = nullptr;

 private:
  efi::Handle handle_ = nullptr;
};

}  // namespace test
