/*
 * Builds small ZIP files in memory and checks that the first member is unpacked intact or refused.
 * Unzip chains the steps as a caller has to: read the local header, inflate into a buffer of the
 * stated size, then compare the checksum. The last test covers the file name taken from the
 * archive.
 */
#include "netupdate/client/zip_member.h"

#include "tests/netupdate/message_builders.h"
#include "tests/support/gtest.h"

namespace {

using test_net::ZipFile;

// 70000 bytes are more than deflate's 32 KiB window and more than 16 bits can count. The i / 300
// term shifts the pattern as it goes: byte 300 is 2101 mod 256 = 53.
const ByteVector kImage = [] {
  ByteVector image(70000);
  for (size_t i = 0; i < image.size(); ++i) image[i] = static_cast<uint8_t>(i * 7 + i / 300);
  return image;
}();

Parsed<ByteVector> Unzip(Bytes zip) {
  const auto member = ParseZipLocalHeader(zip);
  if (!member) return std::unexpected{member.error()};
  ByteVector output(member->uncompressed_size);
  const auto crc = InflateZipMember(*member, output);
  if (!crc) return std::unexpected{crc.error()};
  // InflateZipMember returns the checksum it computed but leaves the comparison to its caller.
  if (*crc != member->crc32) return Refuse("crc");
  return output;
}

TEST(ZipMember, InflatesTheFirstMember) {
  const ByteVector zip = ZipFile("X100.CAP", kImage);
  const auto member = ParseZipLocalHeader(zip);
  ASSERT_TRUE(member);
  EXPECT_EQ(member->name, "X100.CAP");
  const auto image = Unzip(zip);
  ASSERT_TRUE(image) << image.error();
  EXPECT_EQ(*image, kImage);
}

TEST(ZipMember, RefusesWhatIsNotASoundDeflatedMember) {
  const uint32_t size = static_cast<uint32_t>(kImage.size());
  const struct {
    const char* name;
    ByteVector zip;
  } cases[] = {
      {"Signature", ZipFile("A.CAP", kImage, {.signature = 0x04034B51})},
      {"Stored", ZipFile("A.CAP", kImage, {.method = 0})},
      {"CompressedPastTheEnd", ZipFile("A.CAP", kImage, {.compressed_size = 0x7FFFFFFF})},
      {"CompressedCut", ZipFile("A.CAP", kImage, {.compressed_size = 1000})},
      {"LargerThanStated", ZipFile("A.CAP", kImage, {.uncompressed_size = size - 1})},
      {"SmallerThanStated", ZipFile("A.CAP", kImage, {.uncompressed_size = size + 1})},
      {"Empty", ZipFile("A.CAP", {}, {.uncompressed_size = 0})},
      {"WrongCrc", ZipFile("A.CAP", kImage, {.crc = 0x12345678})},
  };
  for (const auto& c : cases) EXPECT_FALSE(Unzip(c.zip)) << c.name;
  const ByteVector zip = ZipFile("A.CAP", kImage);
  // The fixed header takes 30 bytes and the name five: 29 cuts the header, 30 the name, 35 leaves
  // no data and 100 stops inside it.
  for (const size_t size : {0, 10, 29, 30, 35, 100})
    EXPECT_FALSE(Unzip(Bytes{zip}.first(size))) << size;
}

TEST(ZipMember, OnlyAPlainImageNameIsKept) {
  EXPECT_EQ(DownloadFileName("X100.CAP"), u"\\X100.CAP");
  EXPECT_EQ(DownloadFileName("x100_41.cap"), u"\\x100_41.cap");
  // The extension must be wholly upper or lower case, so x.Cap falls back to the default name too.
  for (const char* hostile : {"..\\x.cap", "EFI\\BOOT\\x.CAP", "startup.nsh", "a/b.cap", "c:x.cap",
                              "a..cap", "x.cap\r", "", "LONGER-THAN-15.CAP", "x.Cap"})
    EXPECT_EQ(DownloadFileName(hostile), kDefaultDownloadFileName) << hostile;
}

}  // namespace
