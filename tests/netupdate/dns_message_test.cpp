#include "netupdate/client/dns_message.h"

#include "tests/netupdate/message_builders.h"
#include "tests/support/gtest.h"

namespace {

using test_net::DnsAnswer;
using test_net::DnsRecord;

const ByteVector kAddress{192, 0, 2, 80};

TEST(DnsQuery, SpellsEachLabelAfterItsLength) {
  const auto query = BuildDnsQuery(0xBEEF, "a.bc");
  ASSERT_TRUE(query);
  const ByteVector expected{0xBE, 0xEF, 0x01, 0x00, 0,   1,   0, 0, 0, 0, 0,
                            0,    1,    'a',  2,    'b', 'c', 0, 0, 1, 0, 1};
  EXPECT_EQ(query->bytes, expected);
  EXPECT_EQ(query->qname_length, 5u);
}

TEST(DnsQuery, RefusesNamesThatDoNotFit) {
  EXPECT_FALSE(BuildDnsQuery(1, std::string(32, 'a') + ".test"));
  EXPECT_TRUE(BuildDnsQuery(1, std::string(31, 'a') + ".test"));
  for (const char* name : {"", "a..b", "a.", ".a"}) EXPECT_FALSE(BuildDnsQuery(1, name)) << name;
  // 112 bytes of name make a 128-byte query; one more does not fit.
  const std::string label(30, 'x');
  const std::string longest = label + "." + label + "." + label + "." + std::string(17, 'y');
  ASSERT_TRUE(BuildDnsQuery(1, longest));
  EXPECT_EQ(BuildDnsQuery(1, longest)->bytes.size(), kDnsQueryLimit);
  EXPECT_FALSE(BuildDnsQuery(1, longest + "y"));
}

struct AnswerCase {
  const char* name;
  std::function<ByteVector(Bytes query)> answer;
  std::optional<ByteVector> address;  // None: refused.
};

class DnsAnswerTest : public testing::TestWithParam<AnswerCase> {};

TEST_P(DnsAnswerTest, IsCheckedAgainstTheQuery) {
  const auto query = BuildDnsQuery(0x1234, "download.update.test");
  ASSERT_TRUE(query);
  const ByteVector answer = GetParam().answer(query->bytes);
  const auto address = DNS_CheckAnswer(query->bytes, query->qname_length, answer);
  if (!GetParam().address) {
    EXPECT_FALSE(address);
    return;
  }
  ASSERT_TRUE(address) << address.error();
  EXPECT_EQ(ToVector(address->bytes), *GetParam().address);
  // The same answer cut anywhere is refused, never read past its end.
  for (size_t size = 0; size < answer.size(); ++size)
    EXPECT_FALSE(DNS_CheckAnswer(query->bytes, query->qname_length, Bytes{answer}.first(size)))
        << size;
}

ByteVector Join(std::initializer_list<ByteVector> parts) {
  ByteVector all;
  for (const ByteVector& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DnsAnswerTest,
    testing::Values(
        AnswerCase{"OneARecord", [](Bytes q) { return DnsAnswer(q, DnsRecord(1, 1, kAddress), 1); },
                   kAddress},
        AnswerCase{
            "CnameThenA",
            [](Bytes q) {
              return DnsAnswer(
                  q, Join({DnsRecord(5, 1, ByteVector(0x80, 'c')), DnsRecord(1, 1, kAddress)}), 2);
            },
            kAddress},
        AnswerCase{"OwnerSpelledOut",
                   [](Bytes q) {
                     ByteVector record = DnsRecord(1, 1, kAddress);
                     record.erase(record.begin(), record.begin() + 2);
                     const ByteVector owner{3, 'w', 'w', 'w', 0};
                     record.insert(record.begin(), owner.begin(), owner.end());
                     return DnsAnswer(q, record, 1);
                   },
                   kAddress},
        AnswerCase{"NoAnswers", [](Bytes q) { return DnsAnswer(q, {}, 0); }, std::nullopt},
        AnswerCase{"NotAResponse",
                   [](Bytes q) { return DnsAnswer(q, DnsRecord(1, 1, kAddress), 1, 0x01); },
                   std::nullopt},
        AnswerCase{"NoRecursion",
                   [](Bytes q) { return DnsAnswer(q, DnsRecord(1, 1, kAddress), 1, 0x81, 0); },
                   std::nullopt},
        AnswerCase{"OtherId",
                   [](Bytes q) {
                     ByteVector answer = DnsAnswer(q, DnsRecord(1, 1, kAddress), 1);
                     answer[0] ^= 1;
                     return answer;
                   },
                   std::nullopt},
        AnswerCase{"OtherQuestion",
                   [](Bytes q) {
                     ByteVector answer = DnsAnswer(q, DnsRecord(1, 1, kAddress), 1);
                     answer[13] = 'X';
                     return answer;
                   },
                   std::nullopt},
        // Only whole fields count: type 0x0101 is not A, and an A record is four bytes.
        AnswerCase{"TypeHighByte",
                   [](Bytes q) { return DnsAnswer(q, DnsRecord(0x0101, 1, kAddress), 1); },
                   std::nullopt},
        AnswerCase{"ClassHighByte",
                   [](Bytes q) { return DnsAnswer(q, DnsRecord(1, 0x0101, kAddress), 1); },
                   std::nullopt},
        AnswerCase{"ShortAddress",
                   [](Bytes q) { return DnsAnswer(q, DnsRecord(1, 1, ByteVector{1, 2}), 1); },
                   std::nullopt},
        AnswerCase{"CountPastTheEnd",
                   [](Bytes q) { return DnsAnswer(q, DnsRecord(5, 1, ByteVector{1}), 9); },
                   std::nullopt}),
    [](const auto& info) { return std::string{info.param.name}; });

}  // namespace
