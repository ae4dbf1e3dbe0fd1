// The JPEG decoder's pictures, pixel for pixel. Its arithmetic is its own (a transform that
// truncates, colour weights of 14 bits), so each file's picture is pinned by a digest of its
// pixels, as this decoder gives them; a faster decoder has to give the very same. The files, in
// jpeg/, were made with ImageMagick's plasma and cjpeg at the sizes, samplings, qualities and
// restart intervals that their names tell.
#include <algorithm>
#include <random>

#include "platform/graphics/image_decoder.h"
#include "tests/support/gtest.h"
#include "tests/support/paths.h"

namespace gfx {
namespace {

// FNV-1a, over the size and every pixel; a refusal is its status.
class Digest {
 public:
  void Add(uint64_t value) {
    for (int byte = 0; byte < 8; ++byte, value >>= 8) {
      hash_ = (hash_ ^ (value & 0xFF)) * 0x100000001B3;
    }
  }
  void Add(const Result<Bitmap>& picture) {
    if (!picture) return Add(static_cast<uint64_t>(picture.error()));
    Add(picture->width());
    Add(picture->height());
    for (const Pixel pixel : picture->pixels()) Add(pixel);
  }
  uint64_t value() const { return hash_; }

 private:
  uint64_t hash_ = 0xCBF29CE484222325;
};

uint64_t DigestOf(const Result<Bitmap>& picture) {
  Digest digest;
  digest.Add(picture);
  return digest.value();
}

// The same file cut short and with bytes overwritten, and with quantization steps of 255, which
// drive the transform to its largest values. Each outcome, picture or refusal, goes into one
// digest.
uint64_t DigestOfDamaged(const ByteVector& file) {
  Digest digest;
  for (size_t size = 0; size < file.size(); size += 7) {
    digest.Add(DecodeJpeg(ToVector(Bytes{file}.first(size))));
  }
  std::mt19937 random{29};
  for (int round = 0; round < 300; ++round) {
    ByteVector damaged = file;
    for (int i = 0; i < 3; ++i) damaged[random() % damaged.size()] = random();
    digest.Add(DecodeJpeg(damaged));
  }
  ByteVector coarse = file;
  constexpr uint8_t kQuantizationTables[] = {0xFF, 0xDB};
  constexpr size_t kSelectorAndSteps = 1 + 64;
  for (auto at = coarse.begin();
       (at = std::ranges::search(at, coarse.end(), kQuantizationTables, kQuantizationTables + 2)
                 .begin()) != coarse.end();) {
    const auto body = at + 4;
    const auto end = at + 2 + (at[2] << 8 | at[3]);
    for (auto step = body; step < end; ++step) {
      if ((step - body) % kSelectorAndSteps != 0) *step = 0xFF;
    }
    at = end;
  }
  digest.Add(DecodeJpeg(coarse));
  return digest.value();
}

TEST(JpegPictures, EachFileGivesThePictureItAlwaysGave) {
  const struct {
    const char* file;
    uint64_t picture;
    uint64_t damaged;
  } cases[] = {
      {"photo_420.jpg", 0x95D2AECAA902ED4F, 0xD2CF3000337B4644},
      {"photo_444_fine.jpg", 0x36B6BFCA81894CDA, 0xD6AADFA4F37E2F39},
      {"optimized_420.jpg", 0x43F73BD04114304C, 0xB9B7F9F9A13A0B75},
      {"restarts_by_row.jpg", 0xFAFFDDF60B3F37B1, 0xD0979B298B8420AB},
      {"restarts_by_mcu_444.jpg", 0xCA9F59F9ECF40733, 0x510BF7C31E5414A5},
      {"whole_mcus.jpg", 0x64DE09FCC7ED66B4, 0x74BE5969286E678D},
      {"smaller_than_an_mcu.jpg", 0x6FFE5CED15D645C3, 0xD86C349677F64466},
  };
  for (const auto& [name, picture, damaged] : cases) {
    const ByteVector file =
        test::ReadFile(test::SourcePath("tests/platform/graphics/jpeg/") + name);
    const Result<Bitmap> decoded = DecodeJpeg(file);
    ASSERT_TRUE(decoded) << name;
    EXPECT_EQ(DigestOf(decoded), picture) << name << std::hex << " 0x" << DigestOf(decoded);
    const uint64_t damaged_digest = DigestOfDamaged(file);
    EXPECT_EQ(damaged_digest, damaged) << name << std::hex << " 0x" << damaged_digest;
  }
}

// What the decoder does not take stays refused: 4:2:2, grey and progressive files.
TEST(JpegPictures, FilesOfOtherKindsAreStillRefused) {
  for (const char* name : {"optimized422.jpg", "gray.jpg", "progressive.jpg"}) {
    const ByteVector file = test::ReadFile(test::SourcePath("tests/fuzz/corpus/jpeg/") + name);
    EXPECT_EQ(DecodeJpeg(file).error(), Status::Unsupported) << name;
  }
}

}  // namespace
}  // namespace gfx
