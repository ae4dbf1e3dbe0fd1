#include "netupdate/client/ppp_packet.h"

#include "netupdate/client/pppoe_frame.h"
#include "tests/support/gtest.h"

namespace {

constexpr uint32_t kOurMagic = 0x0A0B0C0D;
constexpr uint32_t kFreshMagic = 0x55667788;
constexpr size_t kLimit = 1488;

ByteVector Join(std::initializer_list<ByteVector> parts) {
  ByteVector all;
  for (const ByteVector& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

const ByteVector kMru{1, 4, 0x05, 0xC8};
const ByteVector kPap{3, 4, 0xC0, 0x23};
const ByteVector kChap{3, 5, 0xC2, 0x23, 5};
const ByteVector kMagic{5, 6, 0x12, 0x34, 0x56, 0x78};
const ByteVector kOurMagicOption{5, 6, 0x0A, 0x0B, 0x0C, 0x0D};
const ByteVector kQuality{4, 4, 0xC0, 0x25};
const ByteVector kSpap{3, 4, 0xC0, 0x27};

TEST(LcpRequest, AcceptableOptionsAreAckedAsReceived) {
  const ByteVector options = Join({kMru, kMagic, kPap});
  const auto check = LCP_Configure_Req_Check(options, kOurMagic, kFreshMagic, kLimit);
  ASSERT_TRUE(check);
  EXPECT_EQ(check->answer.verdict, Verdict::Ack);
  EXPECT_EQ(check->answer.options, options);
  EXPECT_EQ(check->peer_mru, 1480);
  EXPECT_EQ(check->peer_authentication, PeerAuthentication::Pap);

  EXPECT_EQ(LCP_Configure_Req_Check(kChap, kOurMagic, kFreshMagic, kLimit)->peer_authentication,
            PeerAuthentication::Chap);
}

TEST(LcpRequest, NakGoesBeforeReject) {
  const auto check =
      LCP_Configure_Req_Check(Join({kQuality, kSpap}), kOurMagic, kFreshMagic, kLimit);
  ASSERT_TRUE(check);
  EXPECT_EQ(check->answer.verdict, Verdict::Nak);
  EXPECT_EQ(check->answer.options, kPap);

  const auto reject =
      LCP_Configure_Req_Check(Join({kMru, kQuality}), kOurMagic, kFreshMagic, kLimit);
  EXPECT_EQ(reject->answer.verdict, Verdict::Reject);
  EXPECT_EQ(reject->answer.options, kQuality);
}

TEST(LcpRequest, OurOwnMagicComesBackWithAnotherNumber) {
  const auto check = LCP_Configure_Req_Check(kOurMagicOption, kOurMagic, kFreshMagic, kLimit);
  ASSERT_TRUE(check);
  EXPECT_EQ(check->answer.verdict, Verdict::Nak);
  EXPECT_EQ(check->answer.options, (ByteVector{5, 6, 0x55, 0x66, 0x77, 0x88}));

  const auto nak = LCP_Configure_Nak_Check(kOurMagicOption, kOurMagic, kFreshMagic);
  ASSERT_TRUE(nak && *nak);
  EXPECT_EQ(**nak, (ByteVector{5, 6, 0x55, 0x66, 0x77, 0x88}));
  EXPECT_FALSE(*LCP_Configure_Nak_Check(kMagic, kOurMagic, kFreshMagic));
}

TEST(LcpRequest, OptionsThatDoNotFitAreRefused) {
  for (const ByteVector& options : {ByteVector{1}, ByteVector{1, 1}, ByteVector{1, 0},
                                    ByteVector{1, 5, 0, 0}, Join({kMru, {5}})})
    EXPECT_FALSE(LCP_Configure_Req_Check(options, kOurMagic, kFreshMagic, kLimit));
  // Each two-byte option would be answered with four: the Nak must stay within the MRU.
  ByteVector many;
  for (int i = 0; i < 700; ++i) many.insert(many.end(), {3, 2});
  EXPECT_FALSE(LCP_Configure_Req_Check(many, kOurMagic, kFreshMagic, kLimit));
}

TEST(PppPacket, TakesOnlyPacketsThatFitTheirFrame) {
  const ByteVector payload{0xC0, 0x21, 9, 7, 0, 8, 1, 2, 3, 4, 0xEE};  // Padding after it.
  const auto packet = ParsePppPacket(payload);
  ASSERT_TRUE(packet);
  EXPECT_EQ(packet->protocol, 0xC021);
  EXPECT_EQ(packet->identifier, 7);
  EXPECT_EQ(packet->data.size(), 4u);
  for (const ByteVector& bad :
       {ByteVector{0xC0, 0x21, 9, 7, 0, 12, 1, 2}, ByteVector{0xC0, 0x21, 9, 7, 0, 3},
        ByteVector{0xC0, 0x21, 9}, ByteVector{}})
    EXPECT_FALSE(ParsePppPacket(bad));
  EXPECT_EQ(ParsePppPacket(ByteVector{0x21, 0x45})->protocol, 0x0021);
}

TEST(Ipcp, RequestsAreAckedOrTheirEmptyServersRejected) {
  const ByteVector address{3, 6, 10, 0, 0, 1};
  const ByteVector empty_dns{129, 6, 0, 0, 0, 0};
  const auto ack = NCP_Configure_Req_Check(address, kLimit);
  ASSERT_TRUE(ack);
  EXPECT_EQ(ack->answer.verdict, Verdict::Ack);
  EXPECT_EQ(ack->address, (efi::Ipv4Address{{10, 0, 0, 1}}));

  const auto reject = NCP_Configure_Req_Check(Join({address, empty_dns}), kLimit);
  ASSERT_TRUE(reject);
  EXPECT_EQ(reject->answer.verdict, Verdict::Reject);
  EXPECT_EQ(reject->answer.options, empty_dns);
  // A short address option is not read as one.
  EXPECT_EQ(NCP_Configure_Req_Check(ByteVector{3, 4, 10, 0}, kLimit)->answer.verdict,
            Verdict::Reject);
}

// Our LCP request: 14 bytes with both options, as the session sends it.
TEST(Lcp, OurRequestCarriesEachOptionItsFlagAsks) {
  const struct {
    const char* name;
    std::optional<uint16_t> mru;
    uint32_t magic;
    ByteVector options;
  } cases[] = {
      {"Both", 1492, 0x01020304, {1, 4, 0x05, 0xD4, 5, 6, 1, 2, 3, 4}},
      {"NoMru", std::nullopt, 0xA0B0C0D0, {5, 6, 0xA0, 0xB0, 0xC0, 0xD0}},
      {"NoMagicNumber", 1492, 0, {1, 4, 0x05, 0xD4}},
      {"Neither", std::nullopt, 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LcpRequestOptions(c.mru, c.magic), c.options);
  }
  EXPECT_EQ(BuildPppPacket(1, 7, LcpRequestOptions(1492, 1)).size(), 14u);
}

TEST(Ipcp, ANakSuppliesTheValuesOfTheNextRequest) {
  IpcpAddresses addresses{};
  const auto rejected = NCP_Configure_Nak_Check(
      ByteVector{3, 6, 100, 64, 1, 2, 129, 6, 192, 0, 2, 53, 77, 3, 1}, addresses, kLimit);
  ASSERT_TRUE(rejected);
  EXPECT_EQ(*rejected, (ByteVector{77, 3, 1}));
  EXPECT_EQ(IpcpRequestOptions(addresses, true, false),
            (ByteVector{3, 6, 100, 64, 1, 2, 129, 6, 192, 0, 2, 53}));
  EXPECT_TRUE(NCP_IP_Configure_Reject_Check(ByteVector{3, 6, 0, 0, 0, 0})->address);
}

TEST(Chap, TheResponseIsTheDigestOfIdentifierPasswordAndChallenge) {
  const ByteVector value(16, 0xAB);
  const ChapChallenge challenge{.identifier = 9, .value = value};
  const ByteVector response = BuildChapResponse(challenge, "pw", "user");
  ASSERT_EQ(response.size(), 21u + 4u);
  ByteVector hashed{9, 'p', 'w'};
  hashed.insert(hashed.end(), value.begin(), value.end());
  const Md5Digest digest = Md5(hashed);
  EXPECT_EQ(response[0], 2);
  EXPECT_EQ(response[1], 9);
  EXPECT_EQ(response[4], 16);
  EXPECT_TRUE(std::equal(digest.begin(), digest.end(), response.begin() + 5));
  EXPECT_EQ(std::string(response.begin() + 21, response.end()), "user");

  const ByteVector short_value{17, 1, 2};
  EXPECT_FALSE(ParseChapChallenge(PppPacket{.identifier = 1, .data = short_value}));
}

TEST(PppoeFrame, ChecksLengthsAndTags) {
  PppoeFrameBuilder builder{kBroadcastMac, MacBytes{2, 0, 0, 0, 0, 1}, EtherType::Discovery,
                            PppoeCode::Padi, 0};
  ASSERT_EQ(builder.PPPOE_Add_Tag(PppoeTag::ServiceName, ByteVector(1000)), Status::Success);
  EXPECT_EQ(builder.PPPOE_Add_Tag(PppoeTag::AcCookie, ByteVector(481)), Status::Aborted);
  ASSERT_EQ(builder.PPPOE_Add_Tag(PppoeTag::AcCookie, ByteVector(476)), Status::Success);
  ByteVector frame = builder.Take();
  EXPECT_EQ(frame.size(), 20u + kPppoeTagsLimit);
  const auto checked = PPPOE_Check_Packet(frame);
  ASSERT_TRUE(checked);
  EXPECT_TRUE(ParseDiscoveryTags(checked->payload));

  EXPECT_FALSE(PPPOE_Check_Packet(Bytes{frame}.first(frame.size() - 1)));
  frame[14] = 0x12;
  EXPECT_FALSE(PPPOE_Check_Packet(frame));

  for (const ByteVector& tags :
       {ByteVector{1, 1, 0, 5, 'a'}, ByteVector{1, 1, 0}, ByteVector{0, 0, 0, 1, 0}})
    EXPECT_FALSE(ParseDiscoveryTags(tags));
  // What follows an end tag is not read.
  const auto ended = ParseDiscoveryTags(ByteVector{1, 1, 0, 0, 0, 0, 0, 0, 9, 9});
  ASSERT_TRUE(ended);
  EXPECT_EQ(ended->service_names.size(), 1u);

  const auto parsed = ParseDiscoveryTags(ByteVector{1, 3, 0, 4, 1, 2, 3, 4, 1, 3, 0, 2, 9, 9});
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->host_uniq, 0x04030201u);
  EXPECT_TRUE(parsed->host_uniq_wrong_length);
}

}  // namespace
