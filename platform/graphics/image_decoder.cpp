/*
 * Picks a decoder by the file's first bytes; a file too short to hold a signature matches none and
 * is Unsupported.
 */
#include "platform/graphics/image_decoder.h"

namespace gfx {

Result<Bitmap> DecodeImage(Bytes file) {
  const std::string_view start{reinterpret_cast<const char*>(file.data()), file.size()};
  if (start.starts_with("\x89PNG")) return DecodePng(file);
  if (start.starts_with("BM")) return DecodeBmp(file);
  if (start.starts_with("\xFF\xD8\xFF")) return DecodeJfif(file);
  return Status::Unsupported;
}

}  // namespace gfx
