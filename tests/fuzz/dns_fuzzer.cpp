// DNS answers to the one query the client asks.
#include "netupdate/client/dns_message.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const DnsQuery query = *BuildDnsQuery(0x4242, "a.update.test");
  (void)DNS_CheckAnswer(query.bytes, query.qname_length, fuzz::AsInput(data, size));
  return 0;
}
