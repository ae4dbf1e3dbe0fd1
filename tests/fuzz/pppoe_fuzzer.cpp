// A received PPPoE frame and, when it is one, its discovery tags.
#include "netupdate/client/pppoe_frame.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto frame = PPPOE_Check_Packet(fuzz::AsInput(data, size));
  if (!frame) return 0;
  ParseDiscoveryTags(frame->payload);
  if (!CheckDiscoveryTags(frame->payload)) return 0;
  const DiscoveryTags tags = ParseDiscoveryTags(frame->payload);
  // What is echoed back must still fit a frame.
  PppoeFrameBuilder reply{kBroadcastMac, kBroadcastMac, EtherType::Discovery, PppoeCode::Padr, 0};
  for (const Bytes name : tags.service_names) reply.PPPOE_Add_Tag(PppoeTag::ServiceName, name);
  if (tags.ac_cookie) reply.PPPOE_Add_Tag(PppoeTag::AcCookie, *tags.ac_cookie);
  return 0;
}
