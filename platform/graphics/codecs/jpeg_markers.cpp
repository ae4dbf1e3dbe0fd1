/*
 * Walks the segments of a JPEG file up to the scan and gathers into a Frame what the scan decoder
 * needs. ParseJpegMarkers cuts out each body by its stated length, and ParseSegment picks the
 * parser for it. Tables may come in any order, so completeness is checked only at the end. The
 * Frame must start out empty, because a table already there counts as a duplicate.
 */
#include "platform/graphics/codecs/jpeg_markers.h"

#include <algorithm>
#include <numeric>

#include "platform/byte_reader.h"

namespace gfx::jpeg {
namespace {

enum class Marker : uint16_t {
  BaselineFrame = 0xFFC0,
  HuffmanTables = 0xFFC4,
  FirstRestart = 0xFFD0,
  LastRestart = 0xFFD7,
  StartOfImage = 0xFFD8,
  StartOfScan = 0xFFDA,
  QuantizationTables = 0xFFDB,
  RestartInterval = 0xFFDD,
  Application0 = 0xFFE0,
  Comment = 0xFFFE,
};

struct FrameComponent {
  uint8_t id;
  uint8_t sampling;  // Blocks across << 4 | blocks down.
  uint8_t quantization_table;
};
static_assert(sizeof(FrameComponent) == 3);

struct ScanComponent {
  uint8_t id;
  uint8_t tables;  // DC << 4 | AC.
};
static_assert(sizeof(ScanComponent) == 2);

constexpr uint8_t kSampleBits = 8;
constexpr uint8_t kOneBlock = 0x11;
constexpr uint8_t kFourBlocks = 0x22;
constexpr uint8_t kDcClass = 0;
constexpr uint8_t kAcClass = 1;
constexpr size_t kMaxHuffmanCodes = 256;

constexpr uint8_t HighNibble(uint8_t byte) { return byte >> 4; }
constexpr uint8_t LowNibble(uint8_t byte) { return byte & 0x0F; }

Status Require(bool condition) { return condition ? Status::Success : Status::Unsupported; }

// ParseSegment refuses the other markers it does not know, such as 0xFFC2 for a progressive frame.
bool IsSkipped(Marker marker) {
  return (marker >= Marker::FirstRestart && marker <= Marker::LastRestart) ||
         (marker >= Marker::Application0 && marker <= Marker::Comment);
}

Status ParseFrameHeader(ByteReader in, Frame& frame) {
  TRY(Require(TRY(in.Read<uint8_t>()) == kSampleBits));
  frame.height = TRY(in.ReadBigEndian<uint16_t>());
  frame.width = TRY(in.ReadBigEndian<uint16_t>());
  TRY(Require(TRY(in.Read<uint8_t>()) == kComponentCount));
  for (int i = 0; i < kComponentCount; ++i) {
    const auto component = TRY(in.Read<FrameComponent>());
    const bool is_luma = i == 0;
    // ScanDecoder handles just these layouts: luma of one block or two by two, with one block of
    // each chroma.
    TRY(Require(component.sampling == kOneBlock || (is_luma && component.sampling == kFourBlocks)));
    TRY(Require(component.quantization_table < kTablesPerKind));
    if (is_luma) frame.luma_blocks = LowNibble(component.sampling);
    frame.components[i].quantization = component.quantization_table;
  }
  return Status::Success;
}

// A table of 16-bit values has a high nibble in its selector, and so is refused with the unknown.
Status LoadQuantizationTables(ByteReader in, Frame& frame) {
  while (!in.AtEnd()) {
    const auto selector = TRY(in.Read<uint8_t>());
    // The range test comes first because it guards the index.
    TRY(Require(selector < kTablesPerKind && frame.quantization[selector].empty()));
    frame.quantization[selector] = TRY(in.Take(kBlockSize));
  }
  return Status::Success;
}

Status LoadHuffmanTables(ByteReader in, Frame& frame) {
  while (!in.AtEnd()) {
    const auto selector = TRY(in.Read<uint8_t>());
    TRY(Require(HighNibble(selector) <= kAcClass && LowNibble(selector) < kTablesPerKind));
    auto& table = (HighNibble(selector) == kDcClass ? frame.dc : frame.ac)[LowNibble(selector)];
    const Bytes counts = TRY(in.Take(HuffmanTable::kMaxCodeLength));
    const size_t code_count = std::accumulate(counts.begin(), counts.end(), size_t{0});
    // Sixteen counts can add up to 4080, but one-byte symbols have just 256 values.
    TRY(Require(!table && code_count <= kMaxHuffmanCodes));
    TRY(table.emplace().Build(counts, TRY(in.Take(code_count))));
  }
  return Status::Success;
}

Status ParseScanHeader(ByteReader in, Frame& frame) {
  TRY(Require(TRY(in.Read<uint8_t>()) == kComponentCount));
  // Entries fill the components by position, luma first, as in the frame header.
  for (TableChoice& choice : frame.components) {
    const auto component = TRY(in.Read<ScanComponent>());
    choice.dc = HighNibble(component.tables);
    choice.ac = LowNibble(component.tables);
    TRY(Require(choice.dc < kTablesPerKind && choice.ac < kTablesPerKind));
  }
  return Status::Success;
}

Status ParseSegment(Marker marker, Bytes body, Frame& frame) {
  ByteReader in{body};
  switch (marker) {
    case Marker::BaselineFrame: return ParseFrameHeader(in, frame);
    case Marker::QuantizationTables: return LoadQuantizationTables(in, frame);
    case Marker::HuffmanTables: return LoadHuffmanTables(in, frame);
    case Marker::StartOfScan: return ParseScanHeader(in, frame);
    case Marker::RestartInterval:
      frame.restart_interval = TRY(in.ReadBigEndian<uint16_t>());
      return Status::Success;
    case Marker::Application0:
      // Or-ing keeps the flag once it is set, whatever later segments of this kind hold.
      frame.has_jfif_header |= in.ReadAsciiString().value_or("") == "JFIF";
      return Status::Success;
    default: return Require(IsSkipped(marker));
  }
}

// Both slots of each kind must be filled, even one that no component chooses, so the scan decoder
// can dereference its tables without a test.
bool IsComplete(const Frame& frame) {
  for (int i = 0; i < kTablesPerKind; ++i) {
    if (frame.quantization[i].empty() || !frame.dc[i] || !frame.ac[i]) return false;
  }
  return frame.width > 0 && frame.height > 0;
}

}  // namespace

Status ParseJpegMarkers(Bytes file, Frame& frame) {
  ByteReader in{file};
  TRY(Require(Marker{TRY(in.ReadBigEndian<uint16_t>())} == Marker::StartOfImage));
  for (Marker marker{}; marker != Marker::StartOfScan;) {
    marker = Marker{TRY(in.ReadBigEndian<uint16_t>())};
    // This marker has no length or body, so a repeated one is passed over before a length is read.
    if (marker == Marker::StartOfImage) continue;
    const auto length = TRY(in.ReadBigEndian<uint16_t>());  // It counts itself.
    // A length of 0 or 1 would wrap round in the subtraction below. 2 means an empty body, and 67
    // leaves 65 bytes: one quantization table and its selector.
    TRY(Require(length >= sizeof length));
    TRY(ParseSegment(marker, TRY(in.Take(length - sizeof length)), frame));
  }
  frame.scan = in.Rest();
  return Require(IsComplete(frame));
}

Status ParseJpegMarkersJfif(Bytes file, Frame& frame) {
  TRY(ParseJpegMarkers(file, frame));
  // The test is whether an interval was stated, so even a stated 0 is refused.
  return Require(frame.has_jfif_header && !frame.restart_interval);
}

}  // namespace gfx::jpeg
