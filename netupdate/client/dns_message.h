// The one DNS query the client asks (an A record of class IN) and the check of its answer.
#pragma once

#include "netupdate/client/parsed.h"
#include "platform/efi/ip4.h"

inline constexpr size_t kDnsQueryLimit = 128;
inline constexpr size_t kDnsLabelLimit = 31;
inline constexpr uint16_t kDnsPort = 53;

struct DnsQuery {
  ByteVector bytes;
  size_t qname_length = 0;  // Without its final zero byte.
};

Parsed<DnsQuery> BuildDnsQuery(uint16_t transaction_id, std::string_view host_name);

// The address of the first A/IN record of an answer to `query`.
Parsed<efi::Ipv4Address> DNS_CheckAnswer(Bytes query, size_t qname_length, Bytes answer);
