// Decodes one JPEG file over and over, with the image decoder and with the system's JPEG library
// beside it, and prints the median time of each and how far apart their pictures are.
//
//   bench_jpeg FILE [TIMES]
//
//   decode N                  the image decoder, microseconds
//   library N                 the JPEG library: SIMD off, the slow integer IDCT, microseconds
//   difference N M            the largest difference of one channel between the two pictures,
//                             and the mean difference of a channel
//   library-idct-difference N M  the same between the library's slow integer and float IDCTs
//
// The library upsamples chroma as the image decoder does, by repeating each sample, so that the
// pictures differ only by their IDCTs and their rounding.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

// The library's header needs the declarations of <cstdio> first.
#include <jpeglib.h>

#include "platform/graphics/image_decoder.h"
#include "tests/firmware/firmware.h"
#include "tests/support/paths.h"

namespace {

// Red, green and blue, a byte each, row after row.
struct RgbPicture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> channels;
};

// The library's errors end the program with its own message, which is all a benchmark needs.
RgbPicture DecodeWithLibrary(const ByteVector& file, J_DCT_METHOD idct) {
  jpeg_decompress_struct decoder{};
  jpeg_error_mgr errors{};
  decoder.err = jpeg_std_error(&errors);
  jpeg_create_decompress(&decoder);
  jpeg_mem_src(&decoder, file.data(), file.size());
  jpeg_read_header(&decoder, TRUE);
  decoder.out_color_space = JCS_RGB;
  decoder.dct_method = idct;
  decoder.do_fancy_upsampling = FALSE;
  jpeg_start_decompress(&decoder);

  RgbPicture picture{
      static_cast<int>(decoder.output_width), static_cast<int>(decoder.output_height), {}};
  const size_t row_bytes = size_t{decoder.output_width} * decoder.output_components;
  picture.channels.resize(row_bytes * decoder.output_height);
  while (decoder.output_scanline < decoder.output_height) {
    JSAMPROW row = picture.channels.data() + decoder.output_scanline * row_bytes;
    jpeg_read_scanlines(&decoder, &row, 1);
  }
  jpeg_finish_decompress(&decoder);
  jpeg_destroy_decompress(&decoder);
  return picture;
}

RgbPicture ToRgb(const gfx::Bitmap& bitmap) {
  RgbPicture picture{bitmap.width(), bitmap.height(), {}};
  picture.channels.reserve(bitmap.pixels().size() * 3);
  for (const gfx::Pixel pixel : bitmap.pixels()) {
    picture.channels.insert(picture.channels.end(),
                            {gfx::RedOf(pixel), gfx::GreenOf(pixel), gfx::BlueOf(pixel)});
  }
  return picture;
}

struct Difference {
  int largest = -1;  // -1 when the sizes differ
  double mean = 0;
};

Difference Compare(const RgbPicture& a, const RgbPicture& b) {
  if (a.width != b.width || a.height != b.height || a.channels.empty()) return {};
  Difference result{0, 0};
  for (size_t i = 0; i < a.channels.size(); ++i) {
    const int difference = std::abs(a.channels[i] - b.channels[i]);
    result.largest = std::max(result.largest, difference);
    result.mean += difference;
  }
  result.mean /= static_cast<double>(a.channels.size());
  return result;
}

void PrintDifference(const char* name, const Difference& difference) {
  std::printf("%s %d %.2f\n", name, difference.largest, difference.mean);
}

template <class Decode>
double Microseconds(Decode decode) {
  const auto start = std::chrono::steady_clock::now();
  decode();
  const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
  return took.count();
}

double Median(std::vector<double> values) {
  std::ranges::sort(values);
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_jpeg FILE [TIMES]\n");
    return EXIT_FAILURE;
  }
  // The library reads its switch once, before its first decode.
  setenv("JSIMD_FORCENONE", "1", 1);
  fake::Firmware::Get();
  const ByteVector file = test::ReadFile(argv[1]);
  const int times = argc > 2 ? std::max(1, std::atoi(argv[2])) : 15;

  Result<gfx::Bitmap> ours = gfx::DecodeJpeg(file);
  if (!ours) {
    std::fprintf(stderr, "bench_jpeg: %s does not decode\n", argv[1]);
    return EXIT_FAILURE;
  }
  const RgbPicture theirs = DecodeWithLibrary(file, JDCT_ISLOW);

  // Turn about, so that both see the same load.
  std::vector<double> our_times, their_times;
  for (int i = 0; i < times; ++i) {
    our_times.push_back(Microseconds([&] { ours = gfx::DecodeJpeg(file); }));
    their_times.push_back(Microseconds([&] { (void)DecodeWithLibrary(file, JDCT_ISLOW); }));
  }
  std::printf("decode %.0f\n", Median(our_times));
  std::printf("library %.0f\n", Median(their_times));
  PrintDifference("difference", Compare(ToRgb(*ours), theirs));
  PrintDifference("library-idct-difference", Compare(theirs, DecodeWithLibrary(file, JDCT_FLOAT)));
  return EXIT_SUCCESS;
}
