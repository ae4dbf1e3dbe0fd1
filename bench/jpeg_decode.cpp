// Decodes one JPEG file over and over with the image decoder, and prints the median time.
//
//   bench_jpeg FILE [TIMES]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/graphics/image_decoder.h"
#include "tests/firmware/firmware.h"
#include "tests/support/paths.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_jpeg FILE [TIMES]\n");
    return EXIT_FAILURE;
  }
  fake::Firmware::Get();
  const ByteVector file = test::ReadFile(argv[1]);
  const int times = argc > 2 ? std::atoi(argv[2]) : 15;

  std::vector<double> microseconds;
  for (int i = 0; i < times; ++i) {
    const auto start = std::chrono::steady_clock::now();
    const auto bitmap = gfx::DecodeJpeg(file);
    const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
    if (!bitmap) {
      std::fprintf(stderr, "bench_jpeg: %s does not decode\n", argv[1]);
      return EXIT_FAILURE;
    }
    microseconds.push_back(took.count());
  }
  std::ranges::sort(microseconds);
  std::printf("decode %.0f\n", microseconds[microseconds.size() / 2]);
  return EXIT_SUCCESS;
}
