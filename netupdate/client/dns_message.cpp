#include "netupdate/client/dns_message.h"

#include <algorithm>

#include "platform/byte_reader.h"
#include "platform/byte_writer.h"

namespace {

struct [[gnu::packed]] DnsHeader {
  uint16_t id;
  uint8_t flags_high;
  uint8_t flags_low;
  uint16_t question_count;  // All counts big-endian.
  uint16_t answer_count;
  uint16_t authority_count;
  uint16_t additional_count;
};
static_assert(sizeof(DnsHeader) == 12);

struct [[gnu::packed]] DnsRecordHead {
  uint16_t type;  // All big-endian.
  uint16_t klass;
  uint32_t ttl;
  uint16_t data_length;
};
static_assert(sizeof(DnsRecordHead) == 10);

constexpr uint8_t kRecursionDesired = 0x01;
constexpr uint8_t kResponseFlag = 0x80;        // QR, in the high flag byte.
constexpr uint8_t kRecursionAvailable = 0x80;  // RA, in the low flag byte.
constexpr uint8_t kCompressedNameMark = 0xC0;
constexpr uint16_t kTypeA = 1;
constexpr uint16_t kClassIn = 1;
constexpr size_t kAddressLength = 4;
constexpr size_t kQnameLimit = kDnsQueryLimit - sizeof(DnsHeader) - 2 * sizeof(uint16_t);

constexpr uint16_t BigEndian(uint16_t value) { return std::byteswap(value); }

// Steps over an owner name: labels up to a zero byte or a compression pointer.
Status SkipName(ByteReader& in) {
  for (;;) {
    const uint8_t length = TRY(in.Read<uint8_t>());
    if (length == 0) return Status::Success;
    if ((length & kCompressedNameMark) == kCompressedNameMark) return in.Skip(1);
    if ((length & kCompressedNameMark) != 0) return Status::InvalidParameter;
    TRY(in.Skip(length));
  }
}

}  // namespace

Parsed<DnsQuery> BuildDnsQuery(uint16_t transaction_id, std::string_view host_name) {
  ByteVector qname;
  for (size_t start = 0; start <= host_name.size();) {
    size_t end = host_name.find('.', start);
    if (end == std::string_view::npos) end = host_name.size();
    const std::string_view label = host_name.substr(start, end - start);
    if (label.empty() || label.size() > kDnsLabelLimit) return Refuse("DNS host name wrong!\n");
    qname.push_back(static_cast<uint8_t>(label.size()));
    qname.insert(qname.end(), label.begin(), label.end());
    start = end + 1;
  }
  if (qname.size() + 1 > kQnameLimit) return Refuse("DNS host name wrong!\n");

  ByteWriter out;
  out.Write(DnsHeader{.id = BigEndian(transaction_id),
                      .flags_high = kRecursionDesired,
                      .question_count = BigEndian(1)})
      .WriteBytes(qname)
      .Write(uint8_t{0})
      .WriteBigEndian(kTypeA)
      .WriteBigEndian(kClassIn);
  return DnsQuery{.bytes = out.Take(), .qname_length = qname.size()};
}

Parsed<efi::Ipv4Address> DNS_CheckAnswer(Bytes query, size_t qname_length, Bytes answer) {
  ByteReader in{answer};
  const auto head = in.Read<DnsHeader>();
  const auto asked = ReadAt<DnsHeader>(query);
  if (!head || !asked) return Refuse("DNS answer too short!\n");
  if (head->id != asked->id) return Refuse("Transaction ID wrong!\n");
  if (!(head->flags_high & kResponseFlag) || !(head->flags_low & kRecursionAvailable))
    return Refuse("Query error: not standard query!\n");
  if (head->question_count != asked->question_count) return Refuse("question count wrong!\n");

  const auto echoed = in.Take(qname_length + 1);
  const auto own = Slice(query, sizeof(DnsHeader), qname_length + 1);
  if (!echoed || !own || !std::ranges::equal(*echoed, *own))
    return Refuse("question query wrong!\n");
  const auto type = in.ReadBigEndian<uint16_t>();
  const auto klass = in.ReadBigEndian<uint16_t>();
  if (!type || !klass || *type != kTypeA || *klass != kClassIn)
    return Refuse("Not Type A,Class IN!\n");

  for (uint16_t i = 0; i < BigEndian(head->answer_count); ++i) {
    const auto record = [&]() -> Result<DnsRecordHead> {
      TRY(SkipName(in));
      return in.Read<DnsRecordHead>();
    }();
    if (!record) return Refuse("DNS answer too short!\n");
    const auto data = in.Take(BigEndian(record->data_length));
    if (!data) return Refuse("DNS answer too short!\n");
    if (BigEndian(record->type) != kTypeA || BigEndian(record->klass) != kClassIn) continue;
    if (data->size() != kAddressLength) continue;
    efi::Ipv4Address address;
    std::ranges::copy(*data, address.bytes.begin());
    return address;
  }
  return Refuse("no IP answer!\n");
}
