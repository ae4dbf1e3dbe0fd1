/*
 * Checks the code that reads and writes raw bytes: bounded reading, device paths, and SHA-256 with
 * the key derivation built on it. The tests share nothing but Hex, which lets binary results be
 * compared as readable text.
 */
#include "platform/byte_writer.h"
#include "platform/device_path.h"
#include "platform/sha256.h"
#include "tests/support/gtest.h"

namespace {

std::string Hex(Bytes bytes) {
  std::string text;
  for (const uint8_t byte : bytes) text += Format("%02x", byte);
  return text;
}

TEST(ByteReader, ARecordCutAnywhereFails) {
  const auto parse = [](Bytes data) -> Result<String> {
    ByteReader in{data};
    const auto number = TRY(in.ReadBigEndian<uint16_t>());
    const auto narrow = TRY(in.ReadAsciiString());
    const auto wide = TRY(in.ReadUcs2String());
    return Format(u"%x %a %s %x", number, narrow, wide, TRY(in.ReadUnsigned(3)));
  };
  // Two bytes of number, "ab" with its zero, "c" in two-byte units with its zero, and three bytes
  // read lowest first, so 1, 2, 3 gives 0x030201. No byte is spare, so every shorter prefix must
  // fail.
  const ByteVector record{0x12, 0x34, 'a', 'b', 0, 'c', 0, 0, 0, 1, 2, 3};
  EXPECT_EQ(*parse(record), u"1234 ab c 30201");
  for (size_t size = 0; size < record.size(); ++size)
    EXPECT_FALSE(parse(ToVector(Bytes{record}.first(size)))) << size;
}

TEST(ByteReader, HugeOffsetsDoNotWrapAround) {
  ByteVector data(8);
  // Adding 4 to SIZE_MAX - 1 wraps to 2, which a check of the sum against the 8 bytes would
  // accept.
  EXPECT_FALSE(Slice(data, 4, SIZE_MAX - 1));
  EXPECT_FALSE(ReadAt<uint32_t>(data, SIZE_MAX - 1));
  EXPECT_TRUE(Failed(WriteAt(data, SIZE_MAX - 1, uint32_t{1})));
}

TEST(DevicePath, TakesOnlyPathsWhoseNodesFit) {
  const DevicePath path = DevicePath{}.Append(efi::PciNode{2, 31}).AppendFile(u"A");
  EXPECT_EQ(Hex(path.View()),
            "01010600021f"
            "0404080041000000"
            "7fff0400");
  EXPECT_EQ(*DevicePath::From(path.View()), path);
  EXPECT_EQ(path.Nodes().front().As<efi::PciNode>()->device, 31);
  EXPECT_FALSE(path.Nodes().back().As<efi::PciNode>());

  // The last two cases still carry a whole end node, so only the bad length can get them refused.
  const struct {
    const char* name;
    ByteVector bytes;
  } cases[] = {
      {"no end node", {1, 1, 6, 0, 2, 31}},
      {"node of length 0", {1, 1, 0, 0, 0x7F, 0xFF, 4, 0}},
      {"node past the data", {1, 1, 60, 0, 0x7F, 0xFF, 4, 0}},
  };
  for (const auto& c : cases) EXPECT_FALSE(DevicePath::From(c.bytes)) << c.name;
}

TEST(Sha256, PublishedVectors) {
  using namespace std::string_view_literals;
  EXPECT_EQ(Hex(Sha256::Of(ElementBytes("abc"sv))),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(
      Hex(Sha256::Of(ElementBytes("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"sv))),
      "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");

  // Forty bytes need a second 32-byte block, of which only 8 bytes are used.
  ByteVector key(40);
  Pbkdf2Sha256(ElementBytes("passwordPASSWORDpassword"sv),
               ElementBytes("saltSALTsaltSALTsaltSALTsaltSALTsalt"sv), 4096, key);
  EXPECT_EQ(Hex(key),
            "348c89dbcbd32b2f32d814b8116e84cf2b17347ebc1800181c4e2a1fb8dd53e1c635518c7dac47e9");
}

}  // namespace
