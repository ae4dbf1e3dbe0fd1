// PNG, through libpng.
#include <png.h>

#include <algorithm>

#include "platform/byte_reader.h"
#include "platform/graphics/codecs/picture.h"
#include "platform/graphics/image_decoder.h"

namespace gfx {
namespace {

// Deflate cannot pack data tighter than this.
constexpr uint64_t kMaxCompressionRatio = 1032;

// libpng leaves a failing call by longjmp, so the functions that set the jump keep nothing that
// needs destroying.
class PngReader {
 public:
  explicit PngReader(Bytes file)
      : in_(file),
        png_(png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr)),
        info_(png_create_info_struct(png_)) {
    png_set_read_fn(png_, &in_, Feed);
  }
  PngReader(const PngReader&) = delete;
  ~PngReader() { png_destroy_read_struct(&png_, &info_, nullptr); }

  uint32_t width() const { return png_get_image_width(png_, info_); }
  uint32_t height() const { return png_get_image_height(png_, info_); }

  Status ReadHeader() {
    if (!info_) return Status::OutOfResources;
    if (setjmp(png_jmpbuf(png_))) return Status::Unsupported;
    png_read_info(png_, info_);
    const uint64_t unpacked_size = uint64_t{png_get_rowbytes(png_, info_)} * height();
    return unpacked_size <= in_.Remaining() * kMaxCompressionRatio ? Status::Success
                                                                   : Status::Unsupported;
  }

  // Eight-bit RGB or RGBA, not interlaced and without a transparent colour: what the art is made
  // of. Such rows are turned into pixels here in one pass, where the general transformations of
  // the library take several and the premultiplication one more.
  bool IsPlainRgb() const {
    const int type = png_get_color_type(png_, info_);
    return png_get_bit_depth(png_, info_) == 8 &&
           png_get_interlace_type(png_, info_) == PNG_INTERLACE_NONE &&
           (type == PNG_COLOR_TYPE_RGB || type == PNG_COLOR_TYPE_RGB_ALPHA) &&
           !png_get_valid(png_, info_, PNG_INFO_tRNS);
  }

  // Each row is read into the bitmap's own and widened in place, from its end for three channels.
  Status ReadPlainRgb(Bitmap& bitmap) {
    if (setjmp(png_jmpbuf(png_))) return Status::Unsupported;
    const bool has_alpha = png_get_color_type(png_, info_) == PNG_COLOR_TYPE_RGB_ALPHA;
    png_read_update_info(png_, info_);
    const size_t channels = has_alpha ? 4 : 3;
    if (png_get_rowbytes(png_, info_) != bitmap.width() * channels) return Status::Unsupported;

    bool opaque = true;
    for (int y = 0; y < bitmap.height(); ++y) {
      Pixel* const pixels = bitmap.Row(y);
      const auto* const bytes = reinterpret_cast<const uint8_t*>(pixels);
      png_read_row(png_, reinterpret_cast<png_bytep>(pixels), nullptr);
      if (!has_alpha) {
        for (int x = bitmap.width() - 1; x >= 0; --x) {
          const uint8_t* const rgb = bytes + 3 * x;
          pixels[x] = Argb(kOpaque, rgb[0], rgb[1], rgb[2]);
        }
        continue;
      }
      for (int x = 0; x < bitmap.width(); ++x) {
        const uint8_t* const rgba = bytes + 4 * x;
        const Color color = Argb(rgba[3], rgba[0], rgba[1], rgba[2]);
        if (AlphaOf(color) == kOpaque) {
          pixels[x] = color;
        } else {
          pixels[x] = Premultiply(color);
          opaque = false;
        }
      }
    }
    bitmap.SetOpaque(opaque);
    return Status::Success;
  }

  // Leaves colours in the bitmap, not yet premultiplied.
  Status ReadColors(Bitmap& bitmap) {
    if (setjmp(png_jmpbuf(png_))) return Status::Unsupported;
    png_set_expand(png_);
    png_set_scale_16(png_);
    png_set_gray_to_rgb(png_);
    png_set_bgr(png_);
    png_set_add_alpha(png_, kOpaque, PNG_FILLER_AFTER);
    const int passes = png_set_interlace_handling(png_);
    png_read_update_info(png_, info_);
    if (png_get_rowbytes(png_, info_) != bitmap.row_bytes()) return Status::Unsupported;

    for (int pass = 0; pass < passes; ++pass) {
      for (int y = 0; y < bitmap.height(); ++y) {
        png_read_row(png_, reinterpret_cast<png_bytep>(bitmap.Row(y)), nullptr);
      }
    }
    return Status::Success;
  }

 private:
  static void Feed(png_structp png, png_bytep buffer, size_t count) {
    auto& in = *static_cast<ByteReader*>(png_get_io_ptr(png));
    if (count > in.Remaining()) png_longjmp(png, 1);
    std::copy_n(in.Take(count)->data(), count, buffer);
  }

  ByteReader in_;
  png_structp png_;
  png_infop info_;
};

void PremultiplyAll(Bitmap& bitmap) {
  bool opaque = true;
  for (Pixel& pixel : bitmap.pixels()) {
    if (AlphaOf(pixel) == kOpaque) continue;
    pixel = Premultiply(pixel);
    opaque = false;
  }
  bitmap.SetOpaque(opaque);
}

}  // namespace

Result<Bitmap> DecodePng(Bytes file) {
  PngReader reader{file};
  TRY(reader.ReadHeader());
  // Either way every pixel is written, or the bitmap is dropped.
  Bitmap bitmap = TRY(CreatePicture(reader.width(), reader.height(), Pixels::Uncleared));
  if (reader.IsPlainRgb()) {
    TRY(reader.ReadPlainRgb(bitmap));
    return bitmap;
  }
  TRY(reader.ReadColors(bitmap));
  PremultiplyAll(bitmap);
  return bitmap;
}

}  // namespace gfx
