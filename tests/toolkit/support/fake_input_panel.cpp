/*
 * Implements the input panel protocol by storing what the caller passes in the object's own
 * fields, where a test can read it. Draw and ReadBack go through the display that LendDisplay
 * stored, so they need that call first. The constructor installs the object itself as the protocol
 * and the destructor uninstalls it, so its address must not change in between.
 */
#include "tests/toolkit/support/fake_input_panel.h"

#include <algorithm>

#include "platform/protocol.h"
#include "tests/firmware/service.h"

namespace test {
namespace {

FakeInputPanel& Self(InputPanelProtocol* protocol) {
  return *static_cast<FakeInputPanel*>(protocol);
}

// The type comes from the field alone, so a value of another type, such as a signed width for an
// unsigned field, is converted instead of making the deduction ambiguous.
template <typename T>
Status Assign(T& field, std::type_identity_t<T> value) {
  field = value;
  return Status::Success;
}

// The area is the source when reading and the destination when writing, and the buffer's side
// starts at 0,0. The final 0 means that the buffer's rows are exactly as wide as the area.
Status Transfer(efi::GraphicsOutputProtocol* display, std::vector<gfx::Pixel>& pixels,
                efi::BltOperation operation, const gfx::IntRect& area) {
  const bool reads = operation == efi::BltOperation::VideoToBuffer;
  const gfx::IntRect source = reads ? area : gfx::IntRect{};
  const gfx::IntRect destination = reads ? gfx::IntRect{} : area;
  return display->Blt(display, reinterpret_cast<efi::BltPixel*>(pixels.data()), operation,
                      source.left, source.top, destination.left, destination.top, area.width(),
                      area.height(), 0);
}

}  // namespace

FakeInputPanel::FakeInputPanel() : InputPanelProtocol{} {
  using Panel = InputPanelProtocol;
  Start = [](Panel* self) { return Assign(Self(self).started, true); };
  Stop = [](Panel* self) { return Assign(Self(self).started, false); };
  Show = [](Panel* self) { return Assign(self->active, true); };
  Hide = [](Panel* self) { return Assign(self->active, false); };
  SetMode = [](Panel* self, InputPanelMode to) { return Assign(Self(self).mode, to); };
  GetSize = [](Panel* self, uint32_t* width, uint32_t* height) {
    *width = Self(self).bounds.width();
    return Assign(*height, Self(self).bounds.height());
  };
  // Both origin calls take y before x, while GetSize takes the width first.
  GetOrigin = [](Panel* self, uint32_t, uint32_t* y, uint32_t* x) {
    *y = Self(self).bounds.top;
    return Assign(*x, Self(self).bounds.left);
  };
  // The size stays: moved to x 0 and y 100, the default panel still measures 600 x 200.
  SetOrigin = [](Panel* self, uint32_t, uint32_t y, uint32_t x) {
    gfx::IntRect& panel = Self(self).bounds;
    return Assign(panel, gfx::IntRect::FromXywh(x, y, panel.width(), panel.height()));
  };
  LendPointer = [](Panel* self, PointerDeviceProtocol* lent) {
    return Assign(Self(self).pointer, lent);
  };
  LendDisplay = [](Panel* self, efi::GraphicsOutputProtocol* lent, bool) {
    return Assign(Self(self).display, lent);
  };
  // Writes into the caller's buffer, which must have room for the whole panel: 600 * 200 = 120000
  // pixels by default.
  GetImage = [](Panel* self, uint32_t** pixels) {
    const FakeInputPanel& panel = Self(self);
    std::fill_n(*pixels, panel.bounds.width() * panel.bounds.height(), panel.face);
    return Status::Success;
  };
  fake::Must(InstallProtocol<InputPanelProtocol>(handle_, this), "install");
}

FakeInputPanel::~FakeInputPanel() {
  fake::Must(UninstallProtocol<InputPanelProtocol>(handle_, this), "uninstall");
}

Status FakeInputPanel::Draw(const gfx::IntRect& area, gfx::Pixel pixel) {
  std::vector<gfx::Pixel> pixels(area.width() * area.height(), pixel);
  return Transfer(display, pixels, efi::BltOperation::BufferToVideo, area);
}

std::vector<gfx::Pixel> FakeInputPanel::ReadBack(const gfx::IntRect& area) {
  std::vector<gfx::Pixel> pixels(area.width() * area.height());
  fake::Must(Transfer(display, pixels, efi::BltOperation::VideoToBuffer, area), "read back");
  return pixels;
}

}  // namespace test
