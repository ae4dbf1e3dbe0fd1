// A BMP file, as a logo or a background picture may be.
#include "platform/graphics/image_decoder.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  (void)gfx::DecodeBmp(fuzz::AsInput(data, size));
  return 0;
}
