#pragma once

#include "platform/device_path.h"
#include "platform/efi/graphics.h"

namespace fake {

// Graphics Output over a frame buffer in memory. Connected at power-on, in 800 x 600.
class Display {
 public:
  struct Resolution {
    uint32_t width;
    uint32_t height;
  };

  struct Area {
    size_t x, y, width, height;

    bool operator==(const Area&) const = default;
  };

  void Connect();
  void Disconnect();

  // Puts a device path on the display's handle, as a real display's has. Only a display with one is
  // taken for the screen by the post screen and its logos.
  void AddDevicePath();

  // Replaces the modes on offer, and selects the first.
  void SetModes(std::vector<Resolution> modes);

  uint32_t Width() const { return info_.horizontal_resolution; }
  uint32_t Height() const { return info_.vertical_resolution; }

  // Pixels are 0x00RRGGBB.
  uint32_t At(size_t x, size_t y) const { return pixels_.at(y * Width() + x); }
  const std::vector<uint32_t>& Pixels() const { return pixels_; }

  // Writes <name>.png under the build folder's "test-output", and returns its path.
  std::string SavePng(std::string_view name) const;

  // The areas that Blt has drawn to; only the first thousands are kept until the test clears it.
  std::vector<Area> drawn;
  // How often Blt has copied pixels from the screen into a buffer.
  size_t read_backs = 0;

 private:
  Status SetMode(uint32_t mode);
  Status Blt(efi::BltPixel* buffer, efi::BltOperation operation, const Area& source, size_t to_x,
             size_t to_y, size_t row_bytes);

  std::vector<Resolution> modes_{{800, 600}, {640, 480}, {1024, 768}};
  std::vector<uint32_t> pixels_;
  efi::Handle handle_ = nullptr;
  DevicePath path_ = DevicePath{}.Append(efi::PciNode{0, 2});
  efi::GraphicsModeInformation info_{};
  efi::GraphicsMode mode_{};
  efi::GraphicsOutputProtocol output_{};
};

}  // namespace fake
