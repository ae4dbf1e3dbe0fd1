// The files come from ImageMagick and cjpeg, and so do the pictures that they should give.
#include "platform/graphics/image_decoder.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <random>

#include "tests/support/gtest.h"
#include "tests/support/paths.h"

namespace gfx {
namespace {

// Debian's ImageMagick by its path: another program of that name may come first on the PATH.
const std::string kConvert = "/usr/bin/convert ";
// Odd sizes, so that rows need padding and the last blocks are partial.
const std::string kPicture = kConvert + "rose: -crop 67x43+0+0 +repage ";
const std::string kJpeg = kPicture + "ppm:- | cjpeg ";

// What a shell command writes when it reads `input`.
ByteVector Pipe(const std::string& command, Bytes input = {}) {
  const std::string path = test::OutputPath("pipe-" + std::to_string(getpid()));
  test::WriteFile(path + ".in", input);
  EXPECT_EQ(std::system(("(" + command + ") < " + path + ".in > " + path).c_str()), 0) << command;
  ByteVector output = test::ReadFile(path);
  unlink(path.c_str());
  unlink((path + ".in").c_str());
  return output;
}

struct Difference {
  int largest;
  double mean;
};

// Channel by channel, with a picture given as blue, green, red, alpha bytes.
Difference Compare(const Bitmap& bitmap, Bytes colors) {
  if (bitmap.pixels().size_bytes() != colors.size()) return {INT32_MAX, INT32_MAX};
  Difference result{};
  for (size_t i = 0; i < bitmap.pixels().size(); ++i) {
    Color color;
    std::memcpy(&color, &colors[i * sizeof color], sizeof color);
    for (const auto channel : {AlphaOf, RedOf, GreenOf, BlueOf}) {
      const int difference = std::abs(channel(bitmap.pixels()[i]) - channel(Premultiply(color)));
      result.largest = std::max(result.largest, difference);
      result.mean += double{1} * difference / colors.size();
    }
  }
  return result;
}

ByteVector::iterator Find(ByteVector& file, std::initializer_list<uint8_t> bytes) {
  return std::ranges::search(file, bytes).begin();
}

TEST(ImageDecoder, LosslessFilesAgreeWithImageMagick) {
  const std::string translucent = "-alpha set -channel A -fx i/w +channel ";
  const struct {
    std::string options;
    bool opaque = true;
  } cases[] = {
      {"-monochrome bmp3:-"},
      {"-colors 16 -compress none bmp3:-"},
      {"-colors 200 -compress none bmp3:-"},
      {"-colors 200 -compress none bmp:-"},  // A longer header moves the colour table.
      {"bmp3:-"},
      {"-alpha opaque -define bmp3:alpha=true bmp3:-"},
      {"png24:-"},
      {"png32:-"},
      {"-monochrome png:-"},
      {"-colorspace gray -depth 8 png:-"},
      {"-depth 16 png48:-"},
      {translucent + "png32:-", false},
      {translucent + "-interlace png png32:-", false},
      {translucent + "png8:-", false},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.options);
    const ByteVector file = Pipe(kPicture + test.options);
    const auto bitmap = DecodeImage(file);
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->width(), 67);
    EXPECT_EQ(bitmap->opaque(), test.opaque);
    // ImageMagick can read a stray transparent pixel out of a file without alpha, depending on its
    // thread count, so an opaque file's reference is made opaque.
    const std::string reference =
        test.opaque ? "- -alpha opaque -depth 8 bgra:-" : "- -depth 8 bgra:-";
    EXPECT_EQ(Compare(*bitmap, Pipe(kConvert + reference, file)).largest, 0);
  }
}

TEST(ImageDecoder, JpegAgreesWithDjpeg) {
  for (const std::string& command :
       {kJpeg + "-sample 1x1", kJpeg + "-sample 2x2", kJpeg + "-quality 100 -optimize",
        kJpeg + "-quality 30", kJpeg + "-restart 1B", kJpeg + "-sample 1x1 -restart 1",
        kPicture + "-quality 95 jpg:-"}) {
    SCOPED_TRACE(command);
    const ByteVector file = Pipe(command);
    const auto bitmap = DecodeJpeg(file);
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->width(), 67);
    EXPECT_TRUE(bitmap->opaque());
    // Our transform truncates where djpeg's rounds, our colour weights differ a little, and we
    // limit a sample's overshoot only after converting it, which shows in single highlights.
    const auto difference =
        Compare(*bitmap, Pipe("djpeg -nosmooth | " + kConvert + "- bgra:-", file));
    EXPECT_LE(difference.largest, 32);
    EXPECT_LE(difference.mean, 1.75);
  }
}

TEST(ImageDecoder, JpegGreyAndWhiteAreTrue) {
  for (const auto& [name, expected] : {std::pair{"#808080", 0x80}, {"white", 0xFF}}) {
    const auto bitmap =
        DecodeJpeg(Pipe(kConvert + "-size 9x9 'xc:" + std::string{name} + "' ppm:- | cjpeg"));
    ASSERT_TRUE(bitmap);
    EXPECT_NEAR(GreenOf(bitmap->At(8, 8)), expected, 1);
    EXPECT_EQ(RedOf(bitmap->At(8, 8)), BlueOf(bitmap->At(8, 8)));
  }
}

TEST(ImageDecoder, WhatCannotBeDecodedIsRefusedAndNotDrawnWrong) {
  for (const std::string& command :
       {kJpeg + "-progressive", kJpeg + "-sample 2x1", kJpeg + "-grayscale", kJpeg + "-rgb",
        kJpeg + "-arithmetic", kJpeg + "-quality 2 2> /dev/null" /* 16-bit tables */,
        kPicture + "-colors 200 -compress rle bmp3:-", kPicture + "bmp2:-", kPicture + "gif:-"}) {
    const ByteVector file = Pipe(command);
    EXPECT_EQ(DecodeImage(file).error(), Status::Unsupported) << command;
    EXPECT_EQ(DecodeJpeg(file).error(), Status::Unsupported) << command;
  }

  ByteVector missing_table = Pipe(kJpeg);
  Find(missing_table, {0xFF, 0xC4})[1] = 0xFE;  // Into a comment.
  EXPECT_EQ(DecodeJpeg(missing_table).error(), Status::Unsupported);

  ByteVector huge = Pipe(kJpeg);
  std::fill_n(Find(huge, {0xFF, 0xC0}) + 5, 4, 0x7F);
  EXPECT_EQ(DecodeJpeg(huge).error(), Status::Unsupported);

  ByteVector top_down = Pipe(kPicture + "bmp3:-");
  const int32_t height = -43;
  std::memcpy(&top_down[22], &height, sizeof height);
  EXPECT_EQ(DecodeBmp(top_down).error(), Status::Unsupported);
}

TEST(ImageDecoder, TheSetupWantsJfifWithoutRestartsAndSkipsMarkersInsideSegments) {
  EXPECT_EQ(DecodeImage(Pipe(kJpeg + "-restart 1")).error(), Status::Unsupported);

  ByteVector file = Pipe(kJpeg);
  file.insert(Find(file, {0xFF, 0xDB}), {0xFF, 0xE1, 0, 8, 0xFF, 0xDD, 0xFF, 0xC0, 0xFF, 0xD9});
  EXPECT_TRUE(DecodeImage(file));

  *Find(file, {'J', 'F', 'I', 'F'}) = 'X';
  EXPECT_EQ(DecodeImage(file).error(), Status::Unsupported);
  EXPECT_TRUE(DecodeJpeg(file));
}

// Some writers end the file at the last pixel, without the padding of the last row; the decoder
// reads the same picture and nothing behind the file's end.
TEST(ImageDecoder, BmpWithoutTheLastRowsPaddingIsReadWhole) {
  for (const std::string width : {"21", "22", "23"}) {
    SCOPED_TRACE(width);
    const ByteVector file = Pipe(kConvert + "rose: -strip -resize " + width + "x5! bmp3:-");
    const size_t padding = (4 - std::stoul(width) * 3 % 4) % 4;
    ASSERT_NE(padding, 0u);
    const ByteVector cut = ToVector(Bytes{file}.first(file.size() - padding));
    const auto whole = DecodeBmp(file);
    const auto short_of_padding = DecodeBmp(cut);
    ASSERT_TRUE(whole);
    ASSERT_TRUE(short_of_padding);
    EXPECT_TRUE(std::ranges::equal(whole->pixels(), short_of_padding->pixels()));
    EXPECT_EQ(Compare(*short_of_padding, Pipe(kConvert + "- -alpha opaque -depth 8 bgra:-", file))
                  .largest,
              0);
  }
}

TEST(ImageDecoder, TruncatedFilesAreRefusedAndDamagedOnesDoNoHarm) {
  const std::string small = kConvert + "rose: -strip -resize 21x18! ";
  // What follows the last pixel is not missed.
  const struct {
    std::string command;
    size_t trailer;
  } cases[] = {{small + "png:-", 12},
               {small + "-colors 16 -compress none bmp3:-", 1},
               {small + "bmp3:-", 1},
               {small + "ppm:- | cjpeg", 2}};
  std::mt19937 random{1};
  for (const auto& [command, trailer] : cases) {
    const ByteVector file = Pipe(command);
    for (size_t size = 0; size < file.size() - trailer; ++size) {
      ASSERT_EQ(DecodeImage(ToVector(Bytes{file}.first(size))).error(), Status::Unsupported)
          << command << " cut to " << size;
    }
    for (int round = 0; round < 2000; ++round) {
      ByteVector damaged = file;
      for (int i = 0; i < 3; ++i) damaged[random() % damaged.size()] = random();
      const Status status = DecodeImage(damaged).error();
      ASSERT_TRUE(status == Status::Success || status == Status::Unsupported) << command;
    }
  }
}

}  // namespace
}  // namespace gfx
