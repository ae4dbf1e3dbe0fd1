// What the client's operations share: there is one connection at a time.
#pragma once

#include <memory>

#include "netupdate/client/ppp_packet.h"
#include "platform/efi/ip4.h"
#include "platform/efi/system.h"
#include "platform/event.h"

struct ClientState {
  efi::Handle device = nullptr;     // Of the session being opened.
  efi::Ipv4Address remote_address;  // Found by the resolver, used by the TCP session.

  // Read by the wizard's progress timer while a response comes in; zero otherwise.
  volatile uint64_t download_total = 0;
  volatile uint64_t download_received = 0;

  String download_file_name;  // Empty: the default name.

  uint8_t request_identifier = 0;  // Of the last request we sent, LCP, PAP and IPCP alike.
  PeerAuthentication peer_authentication = PeerAuthentication::None;
};

ClientState& Client();

// The one record of its kind that the client has handed out through an interface: a new one ends
// the one before. A pointer that the caller passes back is taken only when it names the record
// kept, so that an earlier one is refused without being read.
template <class Record>
class CurrentRecord {
 public:
  Record& Replace(std::unique_ptr<Record> next) {
    record_ = std::move(next);
    return *record_;
  }
  void End() { record_.reset(); }
  Record* Get() const { return record_.get(); }

  // `handed_out` is the record itself, or its `part` given to the caller.
  Record* Find(const Record* handed_out) const {
    return handed_out && handed_out == record_.get() ? record_.get() : nullptr;
  }
  template <class Member>
  Record* Find(const Member* handed_out, Member Record::* part) const {
    return handed_out && record_ && handed_out == &(record_.get()->*part) ? record_.get() : nullptr;
  }

 private:
  std::unique_ptr<Record> record_;
};
