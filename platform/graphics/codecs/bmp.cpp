// Uncompressed Windows bitmaps.
#include <algorithm>
#include <cstring>

#include "platform/byte_reader.h"
#include "platform/graphics/codecs/picture.h"
#include "platform/graphics/image_decoder.h"

namespace gfx {
namespace {

struct [[gnu::packed]] FileHeader {
  uint16_t signature;
  uint32_t file_size;
  uint32_t reserved;
  uint32_t pixel_offset;
};
static_assert(sizeof(FileHeader) == 14);

// Later versions of the format append to it.
struct [[gnu::packed]] InfoHeader {
  uint32_t size;
  uint32_t width;
  uint32_t height;
  uint16_t planes;
  uint16_t bits_per_pixel;
  uint32_t compression;
  uint32_t unused[5];
};
static_assert(sizeof(InfoHeader) == 40);

constexpr uint16_t kSignature = 'B' | 'M' << 8;
constexpr uint32_t kUncompressed = 0;
constexpr uint64_t kRowAlignment = 4;
constexpr size_t kColorEntrySize = 4;

constexpr bool IsIndexed(int bits) { return bits == 1 || bits == 4 || bits == 8; }
constexpr bool IsDirect(int bits) { return bits == 24 || bits == 32; }

Pixel FromBgr(const uint8_t* bytes) { return Argb(kOpaque, bytes[2], bytes[1], bytes[0]); }

// Blue, green and red load as one little-endian word, whose top byte then gives way to full
// alpha. The last pixel of a 24-bit row has only three bytes of its own, so it is read by bytes.
void ConvertDirectRow(const uint8_t* row, int bits, std::span<Pixel> pixels) {
  const size_t step = static_cast<size_t>(bits / 8);
  const size_t by_words = step == sizeof(Pixel) ? pixels.size() : pixels.size() - 1;
  size_t i = 0;
  for (; i < by_words; ++i, row += step) {
    Pixel word;
    std::memcpy(&word, row, sizeof word);
    pixels[i] = word | Argb(kOpaque, 0, 0, 0);
  }
  for (; i < pixels.size(); ++i, row += step) pixels[i] = FromBgr(row);
}

// The leftmost pixel of a byte is in its high bits.
Status ConvertIndexedRow(const uint8_t* row, int bits, Bytes colors, std::span<Pixel> pixels) {
  size_t bit = 0;
  for (Pixel& pixel : pixels) {
    const size_t index = row[bit / 8] >> (8 - bits - bit % 8) & ((1 << bits) - 1);
    if (index >= colors.size() / kColorEntrySize) return Status::Unsupported;
    pixel = FromBgr(&colors[index * kColorEntrySize]);
    bit += bits;
  }
  return Status::Success;
}

Result<Bitmap> Decode(Bytes file) {
  ByteReader in{file};
  const auto header = TRY(in.Read<FileHeader>());
  const auto info = TRY(in.Read<InfoHeader>());
  if (header.signature != kSignature || info.size < sizeof info ||
      info.compression != kUncompressed) {
    return Status::Unsupported;
  }
  if (info.width == 0 || info.height == 0) return Bitmap{};
  const int bits = info.bits_per_pixel;
  if (!IsIndexed(bits) && !IsDirect(bits)) return Status::Unsupported;
  if (uint64_t{info.width} * info.height >= Bitmap::kPixelLimit) return Status::Unsupported;

  TRY(in.Seek(sizeof header + info.size));
  const Bytes colors = in.Rest();

  // Some writers leave out the padding of the last row.
  const uint64_t row_size = (uint64_t{info.width} * bits + 7) / 8;
  const uint64_t stride = AlignUp(row_size, kRowAlignment);
  const Bytes rows = TRY(Slice(file, header.pixel_offset, stride * (info.height - 1) + row_size));

  // Every pixel is written below, or the picture is not kept.
  Bitmap bitmap = TRY(CreatePicture(info.width, info.height, Pixels::Uncleared));
  for (int y = 0; y < bitmap.height(); ++y) {
    const uint8_t* row = &rows[stride * (bitmap.height() - 1 - y)];
    const std::span pixels{bitmap.Row(y), info.width};
    if (IsDirect(bits)) {
      ConvertDirectRow(row, bits, pixels);
    } else {
      TRY(ConvertIndexedRow(row, bits, colors, pixels));
    }
  }
  bitmap.SetOpaque(true);
  return bitmap;
}

}  // namespace

Result<Bitmap> DecodeBmp(Bytes file) {
  auto bitmap = Decode(file);
  const bool truncated = bitmap.error() == Status::InvalidParameter;
  if (truncated) return Status::Unsupported;
  return bitmap;
}

}  // namespace gfx
