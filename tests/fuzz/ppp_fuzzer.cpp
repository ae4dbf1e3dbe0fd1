// A PPP packet inside a session frame, and every check that the client makes of its options.
#include "netupdate/client/ppp_packet.h"
#include "tests/fuzz/fuzz_input.h"

namespace {

// Parses one input as a PPP packet and passes its data to the LCP and IPCP checks without first
// asking which protocol it names. Answers with options beyond the limit trap.
constexpr uint32_t kOwnMagic = 0x01020304;
constexpr uint32_t kFreshMagic = 0x0A0B0C0D;
constexpr size_t kAnswerLimit = 1480;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto packet = ParsePppPacket(fuzz::AsInput(data, size));
  if (!packet) return 0;
  (void)ParsePppOptions(packet->data);
  if (const auto lcp = LCP_Configure_Req_Check(packet->data, kOwnMagic, kFreshMagic, kAnswerLimit);
      lcp && lcp->answer.options.size() > kAnswerLimit)
    __builtin_trap();
  (void)LCP_Configure_Nak_Check(packet->data, kOwnMagic, kFreshMagic);
  if (const auto ipcp = NCP_Configure_Req_Check(packet->data, kAnswerLimit);
      ipcp && ipcp->answer.options.size() > kAnswerLimit)
    __builtin_trap();
  // Zeroed for each input, so a result does not depend on the input before it.
  IpcpAddresses addresses{};
  (void)NCP_Configure_Nak_Check(packet->data, addresses, kAnswerLimit);
  (void)NCP_IP_Configure_Reject_Check(packet->data);
  // Fixed password and name: the response is built but not compared.
  if (const auto challenge = ParseChapChallenge(*packet))
    BuildChapResponse(*challenge, "password", "name");
  return 0;
}
