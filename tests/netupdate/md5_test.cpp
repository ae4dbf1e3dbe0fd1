#include "netupdate/client/md5.h"

#include "platform/format.h"
#include "tests/support/gtest.h"

namespace {

std::string Hex(Bytes bytes) {
  std::string text;
  for (const uint8_t byte : bytes) text += Format("%02x", byte);
  return text;
}

TEST(Md5, MatchesThePublishedVectors) {
  const struct {
    std::string input;
    const char* digest;
  } vectors[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
       "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const auto& v : vectors) EXPECT_EQ(Hex(Md5(ElementBytes(v.input))), v.digest) << v.input;
}

TEST(Md5, PadsAtEveryLengthAroundABlock) {
  // 55 bytes fit one padded block, 56 need two.
  EXPECT_EQ(Hex(Md5(ElementBytes(std::string(55, 'a')))), "ef1772b6dff9a122358552954ad0df65");
  EXPECT_EQ(Hex(Md5(ElementBytes(std::string(56, 'a')))), "3b0c8ac703f828b04c6c197006d17218");
  EXPECT_EQ(Hex(Md5(ElementBytes(std::string(64, 'a')))), "014842d480b571495a4a0363793f7367");
}

}  // namespace
