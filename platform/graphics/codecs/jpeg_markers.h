// The segments of a JPEG file up to its scan (ITU-T T.81, annex B).
#pragma once

#include <array>
#include <optional>

#include "platform/graphics/codecs/jpeg_entropy.h"

namespace gfx::jpeg {

inline constexpr int kBlockSide = 8;
inline constexpr int kBlockSize = kBlockSide * kBlockSide;
inline constexpr int kComponentCount = 3;  // Luma, blue chroma, red chroma.
inline constexpr int kTablesPerKind = 2;

// Which table of each kind a component uses.
struct TableChoice {
  uint8_t quantization = 0;
  uint8_t dc = 0;
  uint8_t ac = 0;
};

// All that decoding needs. Every table is there, and the spans point into the file.
struct Frame {
  int width = 0;
  int height = 0;
  // Luma blocks along each side of an MCU: 1 for 4:4:4, 2 for 4:2:0.
  int luma_blocks = 0;
  // In MCUs, when the file states one; 0 means no restarts.
  std::optional<int> restart_interval;
  bool has_jfif_header = false;
  std::array<TableChoice, kComponentCount> components;
  // In zigzag order.
  std::array<Bytes, kTablesPerKind> quantization;
  std::array<std::optional<HuffmanTable>, kTablesPerKind> dc;
  std::array<std::optional<HuffmanTable>, kTablesPerKind> ac;
  Bytes scan;
};

Status ParseJpegMarkers(Bytes file, Frame& frame);

// As ParseJpegMarkers, but it demands a JFIF header and refuses a restart interval.
Status ParseJpegMarkersJfif(Bytes file, Frame& frame);

}  // namespace gfx::jpeg
