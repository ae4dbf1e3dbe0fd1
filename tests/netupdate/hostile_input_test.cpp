// Every byte of a valid input changed in turn, and the input cut at every length: the parsers
// refuse or return what lies inside the input, and never read past it (which the address
// sanitizer would report).
#include "netupdate/client/dns_message.h"
#include "netupdate/client/http_message.h"
#include "netupdate/client/ppp_packet.h"
#include "netupdate/client/pppoe_frame.h"
#include "netupdate/client/update_index.h"
#include "netupdate/client/zip_member.h"
#include "tests/netupdate/message_builders.h"
#include "tests/support/gtest.h"

namespace test_net {
namespace {

bool Inside(Bytes part, Bytes whole) {
  return part.empty() ||
         (part.data() >= whole.data() && part.data() + part.size() <= whole.data() + whole.size());
}

// Calls `check` with the input cut at every length and with each byte set to a few values.
template <class Check>
void ForEachDamage(const ByteVector& input, Check check) {
  for (size_t size = 0; size <= input.size(); ++size) check(ToVector(Bytes{input}.first(size)));
  for (size_t i = 0; i < input.size(); ++i) {
    for (const uint8_t value :
         {uint8_t{0}, uint8_t{0xFF}, uint8_t(input[i] ^ 0x80), uint8_t(input[i] + 1)}) {
      ByteVector damaged = input;
      damaged[i] = value;
      check(damaged);
    }
  }
}

TEST(HostileInput, DnsAnswers) {
  const auto query = BuildDnsQuery(0x4242, "a.update.test");
  ASSERT_TRUE(query);
  ByteVector records = DnsRecord(5, 1, ByteVector(3, 'c'));
  const ByteVector a = DnsRecord(1, 1, ByteVector{192, 0, 2, 9});
  records.insert(records.end(), a.begin(), a.end());
  ForEachDamage(DnsAnswer(query->bytes, records, 2), [&](const ByteVector& answer) {
    const auto address = DNS_CheckAnswer(query->bytes, query->qname_length, answer);
    if (!address) return;
    // The address is the last four bytes of some record in the answer.
    const Bytes bytes = ElementBytes(address->bytes);
    EXPECT_NE(std::search(answer.begin(), answer.end(), bytes.begin(), bytes.end()), answer.end());
  });
}

TEST(HostileInput, HttpHeadsAndIndexes) {
  const ByteVector head = Text("HTTP/1.1 200 OK\r\nContent-Length: 12\r\nX: y\r\n\r\n");
  ForEachDamage(head, [](const ByteVector& bytes) {
    const std::string_view text{reinterpret_cast<const char*>(bytes.data()), bytes.size()};
    if (const auto parsed = ParseResponseHead(text)) EXPECT_LE(parsed->length, text.size());
  });
  const ByteVector index =
      Text("<version> 4012\r\n<release-date>\t15/03/2017\r\n<path>/pub/x/y/IMAGE.ZIP\r\n");
  ForEachDamage(index, [](const ByteVector& bytes) {
    const std::string_view text{reinterpret_cast<const char*>(bytes.data()), bytes.size()};
    for (const IndexEntry& entry : AnalyzeIdx(text).entries) {
      EXPECT_LE(entry.name.size() + entry.folder.size(), text.size());
      EXPECT_FALSE(entry.name.empty());
    }
  });
}

TEST(HostileInput, ZipHeaders) {
  const ByteVector content(300, 0x5A);
  ForEachDamage(ZipFile("A.CAP", content), [](const ByteVector& zip) {
    const auto member = ParseZipLocalHeader(zip);
    if (!member) return;
    EXPECT_TRUE(Inside(member->compressed, zip));
    EXPECT_TRUE(Inside(ElementBytes(member->name), zip));
    if (member->uncompressed_size > 4096) return;
    ByteVector output(member->uncompressed_size);
    (void)InflateZipMember(*member, output);
  });
}

TEST(HostileInput, PppoeAndPppPackets) {
  PppoeFrameBuilder builder{kBroadcastMac, MacBytes{2, 0, 0, 0, 0, 1}, EtherType::Discovery,
                            PppoeCode::Pado, 0};
  ASSERT_EQ(builder.PPPOE_Add_Tag(PppoeTag::ServiceName, ElementBytes(std::string_view{"BIOS"})),
            Status::Success);
  ASSERT_EQ(builder.PPPOE_Add_Tag(PppoeTag::AcName, ElementBytes(std::string_view{"ac"})),
            Status::Success);
  ASSERT_EQ(builder.PPPOE_Add_Tag(PppoeTag::HostUniq, ByteVector{1, 0, 0, 0}), Status::Success);
  ForEachDamage(builder.Take(), [](const ByteVector& frame) {
    const auto checked = PPPOE_Check_Packet(frame);
    if (!checked) return;
    EXPECT_TRUE(Inside(checked->payload, frame));
    const auto tags = ParseDiscoveryTags(checked->payload);
    if (!tags) return;
    for (const Bytes name : tags->service_names) EXPECT_TRUE(Inside(name, frame));
    if (tags->ac_name) EXPECT_TRUE(Inside(*tags->ac_name, frame));
  });

  const ByteVector lcp{0xC0, 0x21, 1, 1, 0, 18, 1, 4, 5, 0xC8, 3, 4, 0xC0, 0x23, 5, 6, 1, 2, 3, 4};
  ForEachDamage(lcp, [](const ByteVector& payload) {
    const auto packet = ParsePppPacket(payload);
    if (!packet) return;
    EXPECT_TRUE(Inside(packet->packet, payload));
    const auto check = LCP_Configure_Req_Check(packet->data, 7, 8, 64);
    if (check) EXPECT_LE(check->answer.options.size(), 64u);
    if (const auto ipcp = NCP_Configure_Req_Check(packet->data, 64))
      EXPECT_LE(ipcp->answer.options.size(), 64u);
    IpcpAddresses addresses{};
    (void)NCP_Configure_Nak_Check(packet->data, addresses, 64);
    (void)NCP_IP_Configure_Reject_Check(packet->data);
    (void)ParseChapChallenge(*packet);
  });
}

}  // namespace
}  // namespace test_net
