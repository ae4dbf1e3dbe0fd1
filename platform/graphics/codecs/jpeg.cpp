// Baseline JPEG: blocks, the inverse DCT and colour conversion.
#include <algorithm>
#include <memory>

#include "platform/graphics/codecs/jpeg_markers.h"
#include "platform/graphics/codecs/picture.h"
#include "platform/graphics/image_decoder.h"

namespace gfx::jpeg {
namespace {

using Block = std::array<int16_t, kBlockSize>;

// Where each coefficient of the zigzag sequence goes in a block.
constexpr std::array<uint8_t, kBlockSize> kNaturalOrder = {
    0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
    41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
    30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

// The lowest row that the coefficients up to each one of the zigzag sequence reach.
constexpr std::array<uint8_t, kBlockSize> kLastRows = [] {
  std::array<uint8_t, kBlockSize> rows{};
  for (int k = 0, last = 0; k < kBlockSize; ++k) {
    last = std::max(last, kNaturalOrder[k] / kBlockSide);
    rows[k] = static_cast<uint8_t>(last);
  }
  return rows;
}();

constexpr int kEndOfBlock = 0x00;
constexpr int kLumaLevelShift = 128;

// Factors have 14 fractional bits.
constexpr int kFactorShift = 14;
// On sums of 16-bit values, as the transform makes them, no product reaches 2^31.
constexpr int32_t Times(int32_t value, int32_t factor) { return value * factor >> kFactorShift; }

// 1 / (2 cos(n pi / 16)), the weights of Lee's fast DCT.
constexpr int kW1 = 8352;
constexpr int kW2 = 8867;
constexpr int kW3 = 9852;
constexpr int kW4 = 11585;
constexpr int kW5 = 14745;
constexpr int kW6 = 21407;
constexpr int kW7 = 41990;

// The one-dimensional inverse DCT, in place, of eight values that lie kStride apart, of which
// those from kNonZero on are known to be 0.
template <int kStride, int kNonZero = kBlockSide>
[[gnu::always_inline]] inline void IdctPass(int16_t* values) {
  const auto get = [values](int i) -> int32_t { return i < kNonZero ? values[i * kStride] : 0; };
  const auto set_pair = [values](int i, int32_t even, int32_t odd) {
    values[i * kStride] = static_cast<int16_t>((even + odd) >> 1);
    values[(kBlockSide - 1 - i) * kStride] = static_cast<int16_t>((even - odd) >> 1);
  };
  const int32_t x1 = get(1), x2 = get(2), x3 = get(3), x4 = get(4);
  const int32_t x5 = get(5), x6 = get(6), x7 = get(7);
  const int32_t dc = Times(get(0), kW4);
  if ((x1 | x2 | x3 | x4 | x5 | x6 | x7) == 0) {
    for (int i = 0; i < kBlockSide / 2; ++i) set_pair(i, dc, 0);
    return;
  }

  const int32_t outer = dc + Times(x4, kW4);
  const int32_t inner = dc - Times(x4, kW4);
  const int32_t even_sum = Times(x2 + x6, kW4);
  const int32_t even_outer = Times(x2 + even_sum, kW2);
  const int32_t even_inner = Times(x2 - even_sum, kW6);

  const int32_t odd_sum = Times(x1 + x3 + x5 + x7, kW4);
  const int32_t odd_middle = Times(x3 + x5, kW4);
  const int32_t odd_outer = Times(x1 + x3 + odd_sum, kW2);
  const int32_t odd_inner = Times(x1 + x3 - odd_sum, kW6);

  set_pair(0, outer + even_outer, Times(x1 + odd_middle + odd_outer, kW1));
  set_pair(1, inner + even_inner, Times(x1 - odd_middle + odd_inner, kW3));
  set_pair(2, inner - even_inner, Times(x1 - odd_middle - odd_inner, kW5));
  set_pair(3, outer - even_outer, Times(x1 + odd_middle - odd_outer, kW7));
}

// What a pair of chroma samples adds to luma to make each colour channel.
struct Tint {
  static constexpr int kRedPerCr = 23400;
  static constexpr int kGreenPerCb = -5638;
  static constexpr int kGreenPerCr = -11700;
  static constexpr int kBluePerCb = 28190;

  Tint() = default;
  Tint(int cb, int cr)
      : red(kLumaLevelShift + (kRedPerCr * cr >> kFactorShift)),
        green(kLumaLevelShift + ((kGreenPerCb * cb + kGreenPerCr * cr) >> kFactorShift)),
        blue(kLumaLevelShift + ((kBluePerCb * cb + (-kGreenPerCb * cb >> 3)) >> kFactorShift)) {}

  int red;
  int green;
  int blue;
};

Pixel YCbCrToRgb(int luma, const Tint& tint) {
  const int red = luma + tint.red;
  const int green = luma + tint.green;
  const int blue = luma + tint.blue;
  if (((red | green | blue) & ~UINT8_MAX) == 0) [[likely]] {
    return Argb(kOpaque, red, green, blue);
  }
  const auto clamped = [](int value) { return std::clamp(value, 0, int{UINT8_MAX}); };
  return Argb(kOpaque, clamped(red), clamped(green), clamped(blue));
}

// Decodes a scan whose MCUs are kLumaBlocks by kLumaBlocks blocks of luma and one of each chroma.
template <int kLumaBlocks>
class ScanDecoder {
 public:
  ScanDecoder(const Frame& frame, Bitmap& bitmap)
      : frame_(frame), bitmap_(bitmap), bits_(frame.scan) {}

  Status DecodeJpegScan() {
    const int interval = frame_.restart_interval.value_or(0);
    int count = 0;
    for (int y = 0; y < frame_.height; y += kMcuSide) {
      for (int x = 0; x < frame_.width; x += kMcuSide, ++count) {
        if (interval != 0 && count != 0 && count % interval == 0) {
          TRY(bits_.Restart(count / interval - 1));
          predictions_ = {};
        }
        if (!DecodeMcu()) return Status::Unsupported;
        StoreMcu(x, y);
      }
    }
    return Status::Success;
  }

 private:
  static constexpr int kMcuSide = kLumaBlocks * kBlockSide;
  enum Component { kLuma, kBlueChroma, kRedChroma };

  bool DecodeMcu() {
    for (Block& block : luma_) {
      if (!DecodeJpegBlock(kLuma, block)) return false;
    }
    return DecodeJpegBlock(kBlueChroma, cb_) && DecodeJpegBlock(kRedChroma, cr_) &&
           !bits_.Overrun();
  }

  bool DecodeJpegBlock(Component component, Block& block) {
    const TableChoice& tables = frame_.components[component];
    const HuffmanTable& ac = *frame_.ac[tables.ac];
    const uint8_t* steps = frame_.quantization[tables.quantization].data();
    BitReader bits = bits_;  // A local copy stays in registers.
    block = {};

    bits.Refill();
    const int symbol = frame_.dc[tables.dc]->Decode(bits);
    if (symbol == HuffmanTable::kNoSymbol) return false;
    int16_t& prediction = predictions_[component];
    prediction = static_cast<int16_t>(prediction + bits.ReadValue(symbol & 0x0F));
    block[0] = static_cast<int16_t>(prediction * steps[0]);

    // An AC symbol is the run of zeros before a value, and the value's size.
    int last = 0;  // In the zigzag sequence.
    for (int k = 1; k < kBlockSize; ++k) {
      bits.Refill();
      const auto [symbol, value] = ac.DecodeCoefficient(bits);
      if (symbol == HuffmanTable::kNoSymbol) return false;
      if (symbol == kEndOfBlock) break;
      k += symbol >> 4;
      if (k >= kBlockSize) break;
      block[kNaturalOrder[k]] = static_cast<int16_t>(value * steps[k]);
      last = k;
    }
    bits_ = bits;

    // Rows of zeros stay zeros.
    const int last_row = kLastRows[last];
    for (int row = 0; row <= last_row; ++row) IdctPass<1>(&block[row * kBlockSide]);
    kColumnPasses[last_row](block);
    return true;
  }

  // The columns' passes, for blocks whose rows from kRows on are zeros.
  template <int kRows>
  static void IdctColumns(Block& block) {
    for (int column = 0; column < kBlockSide; ++column) {
      IdctPass<kBlockSide, kRows>(&block[column]);
    }
  }
  static constexpr std::array kColumnPasses = {IdctColumns<1>, IdctColumns<2>, IdctColumns<3>,
                                               IdctColumns<4>, IdctColumns<5>, IdctColumns<6>,
                                               IdctColumns<7>, IdctColumns<8>};

  void StoreMcu(int x, int y) {
    const int width = std::min(kMcuSide, frame_.width - x);
    const int height = std::min(kMcuSide, frame_.height - y);
    if (width == kMcuSide && height == kMcuSide) {
      return ConvertMcu(bitmap_.Row(y) + x, frame_.width);
    }
    std::array<Pixel, kMcuSide * kMcuSide> whole;
    ConvertMcu(whole.data(), kMcuSide);
    for (int row = 0; row < height; ++row) {
      std::copy_n(&whole[row * kMcuSide], width, bitmap_.Row(y + row) + x);
    }
  }

  // Each chroma sample colours a square of kLumaBlocks by kLumaBlocks pixels. The pixels are
  // written row by row, each row of the MCU at once.
  void ConvertMcu(Pixel* pixels, ptrdiff_t stride) const {
    std::array<Tint, kBlockSize> tints;
    for (int i = 0; i < kBlockSize; ++i) tints[i] = Tint{cb_[i], cr_[i]};
    for (int y = 0; y < kMcuSide; ++y, pixels += stride) {
      const Tint* row_tints = &tints[y / kLumaBlocks * kBlockSide];
      for (int column = 0; column < kLumaBlocks; ++column) {
        const Block& block = luma_[y / kBlockSide * kLumaBlocks + column];
        const int16_t* luma = &block[y % kBlockSide * kBlockSide];
        const Tint* tint = row_tints + column * kBlockSide / kLumaBlocks;
        Pixel* row = pixels + column * kBlockSide;
        for (int x = 0; x < kBlockSide; ++x) row[x] = YCbCrToRgb(luma[x], tint[x / kLumaBlocks]);
      }
    }
  }

  const Frame& frame_;
  Bitmap& bitmap_;
  BitReader bits_;
  std::array<int16_t, kComponentCount> predictions_{};
  std::array<Block, kLumaBlocks * kLumaBlocks> luma_;
  Block cb_;
  Block cr_;
};

// Every block takes two bits at least. Checking that first keeps a few hostile bytes from claiming
// gigabytes.
bool ScanCanHoldPicture(const Frame& frame) {
  constexpr uint64_t kMaxPixelsPerByte = 4 * kBlockSize;
  return uint64_t{1} * frame.width * frame.height <= frame.scan.size() * kMaxPixelsPerByte;
}

Result<Bitmap> Decode(Bytes file, Status (*parse)(Bytes, Frame&)) {
  const auto frame = std::make_unique<Frame>();
  if (Failed(parse(file, *frame)) || !ScanCanHoldPicture(*frame)) return Status::Unsupported;
  // Every pixel is written, as the MCUs cover the picture.
  Bitmap bitmap = TRY(CreatePicture(frame->width, frame->height, Pixels::Uncleared));
  TRY(frame->luma_blocks == 1 ? ScanDecoder<1>(*frame, bitmap).DecodeJpegScan()
                              : ScanDecoder<2>(*frame, bitmap).DecodeJpegScan());
  bitmap.SetOpaque(true);
  return bitmap;
}

}  // namespace
}  // namespace gfx::jpeg

namespace gfx {

Result<Bitmap> DecodeJpeg(Bytes file) { return jpeg::Decode(file, jpeg::ParseJpegMarkers); }

Result<Bitmap> DecodeJfif(Bytes file) { return jpeg::Decode(file, jpeg::ParseJpegMarkersJfif); }

}  // namespace gfx
