// A received PPPoE frame and, when it is one, its discovery tags.
#include "netupdate/client/pppoe_frame.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto frame = PPPOE_Check_Packet(fuzz::AsInput(data, size));
  if (!frame) return 0;
  const auto tags = ParseDiscoveryTags(frame->payload);
  if (!tags) return 0;
  // What is echoed back must still fit a frame; a tag that does not is refused, not written.
  PppoeFrameBuilder reply{kBroadcastMac, kBroadcastMac, EtherType::Discovery, PppoeCode::Padr, 0};
  for (const Bytes name : tags->service_names) {
    if (Failed(reply.PPPOE_Add_Tag(PppoeTag::ServiceName, name))) return 0;
  }
  if (tags->ac_cookie && Failed(reply.PPPOE_Add_Tag(PppoeTag::AcCookie, *tags->ac_cookie)))
    return 0;
  if (reply.Take().size() > sizeof(PppoeHeader) + kPppoeTagsLimit) __builtin_trap();
  return 0;
}
