// Graphics output and the display's EDID.
#pragma once

#include "platform/efi/system.h"

namespace efi {

struct BltPixel {
  uint8_t blue;
  uint8_t green;
  uint8_t red;
  uint8_t reserved;

  bool operator==(const BltPixel&) const = default;
};

enum class BltOperation : uint32_t { VideoFill, VideoToBuffer, BufferToVideo, VideoToVideo };
enum class PixelFormat : uint32_t { RedGreenBlue, BlueGreenRed, BitMask, BltOnly };

struct GraphicsModeInformation {
  uint32_t version;
  uint32_t horizontal_resolution;
  uint32_t vertical_resolution;
  PixelFormat pixel_format;
  uint32_t pixel_masks[4];
  uint32_t pixels_per_scan_line;
};
static_assert(sizeof(GraphicsModeInformation) == 36);

struct GraphicsMode {
  uint32_t max_mode;
  uint32_t mode;
  GraphicsModeInformation* info;
  size_t size_of_info;
  uint64_t frame_buffer_base;
  size_t frame_buffer_size;
};
static_assert(sizeof(GraphicsMode) == 40);

struct GraphicsOutputProtocol {
  static constexpr Guid kGuid{"9042A9DE-23DC-4A38-96FB-7ADED080516A"};

  // The caller frees `info`.
  Status (*QueryMode)(GraphicsOutputProtocol*, uint32_t mode, size_t* size_of_info,
                      GraphicsModeInformation** info);
  Status (*SetMode)(GraphicsOutputProtocol*, uint32_t mode);
  Status (*Blt)(GraphicsOutputProtocol*, BltPixel* buffer, BltOperation, size_t source_x,
                size_t source_y, size_t destination_x, size_t destination_y, size_t width,
                size_t height, size_t row_bytes);
  GraphicsMode* mode;
};

struct EdidActiveProtocol {
  static constexpr Guid kGuid{"BD8C1056-9F36-44EC-92A8-A6337F817986"};

  uint32_t size;
  const uint8_t* edid;
};

}  // namespace efi
