// What the client's operations share: there is one connection at a time.
#pragma once

#include "netupdate/client/ppp_packet.h"
#include "platform/efi/ip4.h"
#include "platform/efi/system.h"
#include "platform/event.h"

struct ClientState {
  efi::Handle device = nullptr;     // Of the session being opened.
  efi::Ipv4Address remote_address;  // Found by the resolver, used by the TCP session.
  volatile bool udp_timed_out = false;

  // Read by the wizard's progress timer while a response comes in; zero otherwise.
  volatile uint64_t download_total = 0;
  volatile uint64_t download_received = 0;

  String download_file_name;  // Empty: the default name.

  uint8_t request_identifier = 0;  // Of the last request we sent, LCP, PAP and IPCP alike.
  PeerAuthentication peer_authentication = PeerAuthentication::None;
};

ClientState& Client();

// A time limit on a polling loop.
class Deadline {
 public:
  static Result<Deadline> After(uint64_t duration);
  bool Passed();

 private:
  Event timer_;
};
