#include "engine/variables/config_string.h"

#include "tests/support/gtest.h"

namespace engine {
namespace {

const String kHeader = u"GUID=00&NAME=0041&PATH=7fff0400";

TEST(ConfigString, WritesRequestsAndValues) {
  constexpr Guid kGuid{"EC87D643-EBA4-4BB5-A1E5-3F3E36B20DA9"};
  String request = BuildConfigHeader(kGuid, u"Zo", ByteVector{0x7F, 0xFF, 4, 0});
  AppendOffsetWidth(request, 0x1A, 2);
  EXPECT_EQ(request,
            u"GUID=43d687eca4ebb54ba1e53f3e36b20da9&NAME=005a006f&PATH=7fff0400&OFFSET=1a&WIDTH=2");

  EXPECT_EQ(EncodeConfigValue(ByteVector{0xAB, 0x01}), u"01AB");
  EXPECT_EQ(EncodeConfigValue(ByteVector{'Z', 0, 0x2D, 0x4E, 0, 0, 'x', 0, 0, 0}), u"005A4E2D");
}

TEST(ConfigString, ReadsBufferReplies) {
  const struct {
    const char* name;
    String reply;
    ByteVector value;  // Of the two bytes at offset 4; empty when the reply is refused.
  } cases[] = {
      {"plain", kHeader + u"&OFFSET=4&WIDTH=2&VALUE=0102", {2, 1}},
      {"few digits", kHeader + u"&OFFSET=0004&WIDTH=0002&VALUE=a", {10, 0}},
      {"too many digits", kHeader + u"&OFFSET=4&WIDTH=2&VALUE=ff0102", {2, 1}},
      {"in pieces", kHeader + u"&OFFSET=5&WIDTH=1&VALUE=01&OFFSET=4&WIDTH=1&VALUE=02", {2, 1}},
      {"the whole store", kHeader + u"&OFFSET=0&WIDTH=7&VALUE=ff0102ffffffff", {2, 1}},
      {"defaults follow",
       kHeader + u"&OFFSET=4&WIDTH=2&VALUE=0102&" + kHeader +
           u"&ALTCFG=0000&OFFSET=4&WIDTH=2&VALUE=ffff",
       {2, 1}},
      {"defaults only", kHeader + u"&ALTCFG=0000&OFFSET=4&WIDTH=2&VALUE=ffff", {}},
      {"another range", kHeader + u"&OFFSET=8&WIDTH=2&VALUE=0102", {}},
      {"no path", u"GUID=00&NAME=0041&OFFSET=4&WIDTH=2&VALUE=0102", {}},
      {"no value", kHeader + u"&OFFSET=4&WIDTH=2", {}},
      {"not digits", kHeader + u"&OFFSET=4&WIDTH=2&VALUE=01x2", {}},
      {"huge width", kHeader + u"&OFFSET=4&WIDTH=ffffffffffffffff&VALUE=01", {}},
      {"empty", u"", {}},
  };
  for (const auto& c : cases) {
    const auto value = ParseBufferReply(c.reply, 4, 2);
    EXPECT_EQ(value.value_or({}), c.value) << c.name;
    EXPECT_EQ(value.error(), c.value.empty() ? Status::NotFound : Status::Success) << c.name;
  }
}

TEST(ConfigString, ReplyCutBeforeItsValueIsRefused) {
  const String reply = kHeader + u"&OFFSET=4&WIDTH=2&VALUE=";
  for (size_t length = 0; length <= reply.size(); ++length) {
    EXPECT_FALSE(ParseBufferReply(reply.substr(0, length), 4, 2)) << length;
    EXPECT_FALSE(ParseNameValueReply(reply.substr(0, length), u"Speed", 2)) << length;
  }
}

TEST(ConfigString, ReadsNameValueReplies) {
  const struct {
    const char* name;
    String key;
    String body;
    size_t width;
    ByteVector value;
  } cases[] = {
      {"number", u"Speed", u"&Speed=102", 4, {2, 1, 0, 0}},
      {"name also in the header", u"NAME", u"&NAME=07", 1, {7}},
      {"name ends another", u"Speed", u"&FanSpeed=01&Speed=02&", 1, {2}},
      {"text", u"Id", u"&Id=00414e2d", 10, {'A', 0, 0x2D, 0x4E, 0, 0, 0, 0, 0, 0}},
      {"missing", u"Speed", u"&Other=01", 1, {}},
      {"only among the defaults", u"Id", u"&A=1&" + kHeader + u"&ALTCFG=0000&Id=01", 1, {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ParseNameValueReply(kHeader + c.body, c.key, c.width).value_or({}), c.value)
        << c.name;
}

}  // namespace
}  // namespace engine
