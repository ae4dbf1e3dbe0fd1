// The board's pictures: sets of encoded images (PNG, BMP or JPEG) named by a GUID, each image
// with a 16-bit id. The data handed out belongs to the protocol and lives until UnloadSet.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/base.h"

inline constexpr Guid kGuiImageSetGuid{"CC5840D2-D8EA-459E-BAF4-349AC710EBBE"};

struct ImageResourceProtocol {
  static constexpr Guid kGuid{"8E3F61A7-0C59-4D12-A6B4-F7D9253C81E0"};

  void* reserved[16];
  Status (*LoadSet)(ImageResourceProtocol* self, const Guid* set);
  Status (*GetImage)(ImageResourceProtocol* self, const Guid* set, uint16_t id,
                     const uint8_t** data, size_t* size);
  Status (*UnloadSet)(ImageResourceProtocol* self, const Guid* set);
  // Image `id` is frame number `frame` of an animation of `frame_count` frames. A frame number
  // beyond the last one wraps around.
  Status (*GetFrame)(ImageResourceProtocol* self, const Guid* set, uint16_t id,
                     uint32_t frame_count, uint32_t frame, const uint8_t** data, size_t* size);
};
static_assert(offsetof(ImageResourceProtocol, LoadSet) == 16 * sizeof(void*));
static_assert(offsetof(ImageResourceProtocol, GetFrame) == 19 * sizeof(void*));
