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
  Bitmap bitmap = TRY(CreatePicture(reader.width(), reader.height()));
  TRY(reader.ReadColors(bitmap));
  PremultiplyAll(bitmap);
  return bitmap;
}

}  // namespace gfx
