// The client's PPPoE side on the fake firmware's card, against a scripted concentrator.
#pragma once

#include <bit>

#include "netupdate/client/pppoe_service.h"
#include "tests/netupdate/client_fixture.h"
#include "tests/netupdate/pppoe_peer.h"

namespace test_net {

class PppoeTest : public NetClientTest {
 protected:
  void SetUp() override {
    NetClientTest::SetUp();
    network.ethernet = [this](Bytes frame) { return peer.Answer(frame); };
  }

  Status Init(std::string_view name = "user", std::string_view password = "s3cret-Pw") {
    config = {};
    std::ranges::copy(name, config.Login_Name);
    std::ranges::copy(password, config.Login_Password);
    return net.pppoe->PPPOEInit(net.pppoe, card, &service, &config);
  }

  // Discovery, then the session, whose time is kept in `took`.
  Status TimedSession(uint64_t& took) {
    TRY(Init());
    TRY(net.pppoe->Discovery(net.pppoe, service));
    const uint64_t start = firmware.clock.Now();
    const Status status = net.pppoe->Session(net.pppoe, service, &local, &dns);
    took = firmware.clock.Now() - start;
    return status;
  }

  Status Connect() {
    TRY(Init());
    TRY(net.pppoe->Discovery(net.pppoe, service));
    return net.pppoe->Session(net.pppoe, service, &local, &dns);
  }

  // The discovery frames the client sent, by code.
  std::vector<PppoeFrame> Sent(PppoeCode code) {
    std::vector<PppoeFrame> frames;
    for (const ByteVector& bytes : network.sent_frames) {
      const auto frame = PPPOE_Check_Packet(bytes);
      if (frame && frame->header.code == std::to_underlying(code) &&
          std::byteswap(frame->header.ether_type) == std::to_underlying(EtherType::Discovery))
        frames.push_back(*frame);
    }
    return frames;
  }

  PppoePeer peer;
  PPPOE_CONFIG config{};
  PPPOE_SERVICE* service = nullptr;
  efi::Ipv4Address local, dns;
};

}  // namespace test_net
