/*
 * Emulates the firmware's network drivers in memory: callers create children through a card's
 * service bindings and use them through ordinary protocol tables. The protocol functions are
 * captureless lambdas, so they find their child or card by the address of the `self` pointer they
 * receive, with `the_network` as the root. Transmit, Receive, Connect and Close mostly just park
 * the caller's token. Poll later completes parked tokens, feeding them what the test's callbacks
 * answered or what lies in the card's inbox. DHCP is the exception, since it finishes inside
 * Start. A Network must exist while any of these protocols is in use.
 */
#include "tests/firmware/network.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "tests/firmware/service.h"

namespace fake {

namespace {

// Set by the Network constructor and cleared by its destructor. The protocol callbacks have no
// other way to reach the test's settings and records.
Network* the_network = nullptr;

// Replaces whatever station port the caller asked for, as if the driver had picked one.
constexpr uint16_t kChosenStationPort = 49152;
// Six bytes of destination address, six of source and two of EtherType.
constexpr size_t kEthernetHeader = 14;

// The status is stored before the signal, because the event's handler may run inside SignalEvent
// and read it. A handler may also submit the next token, so callers take this one off the child
// first.
void Complete(efi::EventHandle event, Status& status, Status result) {
  status = result;
  Must(BootServices().SignalEvent(event), "signal");
}

}  // namespace

// Exists from CreateChild to DestroyChild and counts as configured while `config` holds a value.
// The tokens belong to the caller; the child only remembers them until they complete. Answers wait
// here until a receive is posted, so a reply may be ready before anyone asks for it.
struct UdpChild {
  efi::Udp4Protocol protocol{};
  efi::Handle handle = nullptr;
  std::optional<efi::Udp4ConfigData> config;
  std::deque<efi::Udp4CompletionToken*> transmits;
  efi::Udp4CompletionToken* receive = nullptr;
  std::deque<ByteVector> answers;
};

// Handed to the caller with its datagram, and freed when the caller signals its recycle event.
struct UdpReceived {
  // Its fragment table points into `bytes`, so both have to live and die together.
  efi::Udp4ReceiveData data{};
  ByteVector bytes;
  efi::EventHandle recycle = nullptr;
};

// One connection and the scripted server's side of it. `request` gathers sent bytes until a whole
// request is there, `reply` is the answer to the latest one, and `sent` counts how many of its
// bytes the caller already has.
struct TcpChild {
  efi::Tcp4Protocol protocol{};
  efi::Handle handle = nullptr;
  bool configured = false;
  bool connected = false;
  efi::Tcp4ConnectionToken* connect = nullptr;
  std::deque<efi::Tcp4IoToken*> transmits;
  efi::Tcp4IoToken* receive = nullptr;
  efi::Tcp4CloseToken* close = nullptr;
  std::string request;
  std::optional<HttpReply> reply;
  size_t sent = 0;
  // Set when the HTTP callback gives no reply. It lasts until Configure with null, and receives
  // delivered meanwhile end in ConnectionReset.
  bool refused = false;
};

// Holds only the configuration. The DHCP state and the lease sit on the card, so all DHCP children
// of one card see the same exchange.
struct DhcpChild {
  efi::Dhcp4Protocol protocol{};
  efi::Handle handle = nullptr;
  efi::Dhcp4ConfigData config{};
};

// Works like the UDP child, but arriving frames are queued on the card rather than here.
struct MnpChild {
  efi::ManagedNetworkProtocol protocol{};
  efi::Handle handle = nullptr;
  std::optional<efi::ManagedNetworkConfigData> config;
  std::deque<efi::ManagedNetworkCompletionToken*> transmits;
  efi::ManagedNetworkCompletionToken* receive = nullptr;
};

// The counterpart of UdpReceived for a frame: the pointers in `data` lead into `frame`, and the
// recycle event frees the whole record.
struct MnpReceived {
  efi::ManagedNetworkReceiveData data{};
  ByteVector frame;
  efi::EventHandle recycle = nullptr;
};

// Carries no protocol functions. The address of `unused` is what gets installed as the interface,
// and so must stay the same until it is uninstalled.
struct Ip4Child {
  uint64_t unused = 0;
  efi::Handle handle = nullptr;
};

// The bindings are members because their addresses identify the card when a callback comes in.
// Cards are held by unique_ptr, so those addresses survive growth of the vector that holds them.
struct Network::Card {
  efi::Handle handle = nullptr;
  std::array<uint8_t, 6> mac{};
  efi::ServiceBindingProtocol udp_binding{}, tcp_binding{}, dhcp_binding{}, mnp_binding{},
      ip4_binding{};
  std::vector<std::unique_ptr<UdpChild>> udp;
  std::vector<std::unique_ptr<TcpChild>> tcp;
  std::vector<std::unique_ptr<DhcpChild>> dhcp;
  std::vector<std::unique_ptr<MnpChild>> mnp;
  std::vector<std::unique_ptr<Ip4Child>> ip4;
  efi::Dhcp4State dhcp_state = efi::Dhcp4State::Stopped;
  DhcpLease lease;
  // Shared by the card's managed-network children: a frame taken out for one of them is not
  // offered to the others.
  std::deque<ByteVector> inbox;
};

// The friend of Network through which the free functions and lambdas here reach its private
// members. It dereferences `the_network`, so a Network must exist.
struct NetworkAccess {
  static std::vector<std::unique_ptr<Network::Card>>& Cards() { return the_network->cards_; }
  static size_t& Unrecycled() { return the_network->unrecycled_; }
};

namespace {

using Card = Network::Card;

// Recovers the child from the protocol pointer a callback was given, by comparing addresses across
// all cards. This relies on children being allocated one by one and never moved. The result is
// null when nothing matches.
template <class Child, class Protocol>
Child* Find(std::vector<std::unique_ptr<Child>> Card::* children, Protocol* protocol) {
  for (auto& card : NetworkAccess::Cards())
    for (auto& child : (*card).*children)
      if (&child->protocol == protocol) return child.get();
  return nullptr;
}

// The member pointer says which of the card's bindings to compare, so one function serves all five
// kinds.
Card* CardOfBinding(efi::ServiceBindingProtocol* binding,
                    efi::ServiceBindingProtocol Card::* member) {
  for (auto& card : NetworkAccess::Cards())
    if (&((*card).*member) == binding) return card.get();
  return nullptr;
}

// Uninstalls before erasing, as the installed interface lies inside the child. If the uninstall
// fails, the child is kept and the error returned. A handle that is not among this card's children
// of the kind gives InvalidParameter.
template <class Child>
Status DestroyOf(std::vector<std::unique_ptr<Child>>& children, const Guid& guid,
                 efi::Handle handle) {
  const auto found =
      std::ranges::find_if(children, [&](const auto& child) { return child->handle == handle; });
  if (found == children.end()) return Status::InvalidParameter;
  TRY(UninstallProtocol(handle, guid, &(*found)->protocol));
  children.erase(found);
  return Status::Success;
}

// Declared early because the Poll functions of the protocols below call it.
void Poll();

// UDP4.

void InstallUdp(UdpChild& child) {
  // Filled in before the protocol is installed. Transmit and Receive only queue work; DeliverUdp
  // completes it on the next poll.
  efi::Udp4Protocol& p = child.protocol;
  p.GetModeData = [](efi::Udp4Protocol* self, efi::Udp4ConfigData* config, void*, void*, void*) {
    UdpChild* child = Find(&Card::udp, self);
    if (!child->config) return Status::NotStarted;
    if (config) *config = *child->config;
    return Status::Success;
  };
  p.Configure = [](efi::Udp4Protocol* self, const efi::Udp4ConfigData* config) {
    TRY(Called("Udp4.Configure"));
    UdpChild* child = Find(&Card::udp, self);
    if (!config) {
      child->config.reset();
      child->receive = nullptr;
      child->transmits.clear();
      return Status::Success;
    }
    child->config = *config;
    // A caller that asked for port 0 reads back 49152 from GetModeData.
    child->config->station_port = kChosenStationPort;
    return Status::Success;
  };
  p.Routes = [](efi::Udp4Protocol*, bool, const efi::Ipv4Address* subnet,
                const efi::Ipv4Address* mask, const efi::Ipv4Address* gateway) {
    TRY(Called("Udp4.Routes"));
    the_network->routes.push_back({*subnet, *mask, *gateway});
    return Status::Success;
  };
  p.Transmit = [](efi::Udp4Protocol* self, efi::Udp4CompletionToken* token) {
    TRY(Called("Udp4.Transmit"));
    UdpChild* child = Find(&Card::udp, self);
    if (!child->config) return Status::NotStarted;
    const efi::Udp4TransmitData& data = *token->packet.tx_data;
    ByteVector datagram;
    // Joins the fragments into one datagram, so the test sees the bytes as they would go out:
    // fragments of 12 and 20 bytes become one query of 32.
    for (uint32_t i = 0; i < data.fragment_count; ++i) {
      const auto* bytes = static_cast<const uint8_t*>(data.fragment_table[i].fragment_buffer);
      datagram.insert(datagram.end(), bytes, bytes + data.fragment_table[i].fragment_length);
    }
    the_network->dns_queries.push_back(datagram);
    // The server is asked at once, but its answer waits in `answers` until a poll finds a receive
    // posted. With no callback, or no answer from it, nothing is queued and the receive stays
    // pending until the caller cancels it.
    if (the_network->dns)
      if (auto answer = the_network->dns(datagram)) child->answers.push_back(*std::move(answer));
    child->transmits.push_back(token);
    return Status::Success;
  };
  p.Receive = [](efi::Udp4Protocol* self, efi::Udp4CompletionToken* token) {
    UdpChild* child = Find(&Card::udp, self);
    if (!child->config) return Status::NotStarted;
    // One receive may be pending at a time; the next can be posted once this one has completed or
    // been cancelled.
    if (child->receive) return Status::AccessDenied;
    child->receive = token;
    return Status::Success;
  };
  p.Cancel = [](efi::Udp4Protocol* self, efi::Udp4CompletionToken* token) {
    UdpChild* child = Find(&Card::udp, self);
    // The token may be the pending receive or a queued transmit. Either way it leaves the child
    // before it is completed, so a later poll cannot complete it a second time.
    if (child->receive == token)
      child->receive = nullptr;
    else if (std::erase(child->transmits, token) == 0)
      return Status::NotFound;
    Complete(token->event, token->status, Status::Aborted);
    return Status::Success;
  };
  p.Poll = [](efi::Udp4Protocol*) {
    // Serves the clock and every card, not just this child, so polling one protocol can complete
    // tokens of another.
    Poll();
    return Status::Success;
  };
}

// Completes all queued transmits, then hands over at most one answer per call.
void DeliverUdp(UdpChild& child) {
  while (!child.transmits.empty()) {
    efi::Udp4CompletionToken* token = child.transmits.front();
    child.transmits.pop_front();
    Complete(token->event, token->status, Status::Success);
  }
  // Answers stay queued while no receive is posted, and a receive stays posted while there is no
  // answer.
  if (!child.receive || child.answers.empty()) return;
  // From here the record belongs to its recycle event, whose handler deletes it. The count taken
  // below is undone in that same handler, which is how UnrecycledReceives tells a test whether the
  // caller gave everything back.
  auto* received = new UdpReceived{.bytes = std::move(child.answers.front())};
  child.answers.pop_front();
  ++NetworkAccess::Unrecycled();
  // Refused only where a test plants the failure: the packet then comes without a recycle event.
  (void)BootServices().CreateEvent(
      efi::EventType::NotifySignal, efi::Tpl::Notify,
      [](efi::EventHandle event, void* context) {
        Must(BootServices().CloseEvent(event), "close");
        delete static_cast<UdpReceived*>(context);
        --NetworkAccess::Unrecycled();
      },
      received, &received->recycle);
  // Read only after CreateEvent, which is what fills in `recycle`.
  received->data.recycle_signal = received->recycle;
  received->data.data_length = static_cast<uint32_t>(received->bytes.size());
  received->data.fragment_count = 1;
  received->data.fragment_table[0] = {static_cast<uint32_t>(received->bytes.size()),
                                      received->bytes.data()};
  // The slot is emptied before the signal, so a handler that posts the next receive straight away
  // is not turned down with AccessDenied.
  efi::Udp4CompletionToken* token = std::exchange(child.receive, nullptr);
  token->packet.rx_data = &received->data;
  Complete(token->event, token->status, Status::Success);
}

// TCP4.

void InstallTcp(TcpChild& child) {
  // A child goes from configured to connected, and Transmit and Receive need the latter. Connect
  // stores its token and succeeds; the outcome arrives with the token from DeliverTcp.
  efi::Tcp4Protocol& p = child.protocol;
  p.Configure = [](efi::Tcp4Protocol* self, const efi::Tcp4ConfigData* config) {
    TRY(Called("Tcp4.Configure"));
    TcpChild* child = Find(&Card::tcp, self);
    // Null drops the connection, the tokens and the reply, but keeps the protocol table and the
    // handle, since these are what is installed. The object stays at its address, so Find still
    // recognises it.
    if (!config) {
      *child = TcpChild{.protocol = child->protocol, .handle = child->handle};
      return Status::Success;
    }
    the_network->tcp_configurations.push_back(*config);
    child->configured = true;
    return Status::Success;
  };
  p.Routes = [](efi::Tcp4Protocol*, bool, const efi::Ipv4Address* subnet,
                const efi::Ipv4Address* mask, const efi::Ipv4Address* gateway) {
    TRY(Called("Tcp4.Routes"));
    the_network->routes.push_back({*subnet, *mask, *gateway});
    return Status::Success;
  };
  p.Connect = [](efi::Tcp4Protocol* self, efi::Tcp4ConnectionToken* token) {
    TRY(Called("Tcp4.Connect"));
    TcpChild* child = Find(&Card::tcp, self);
    if (!child->configured) return Status::NotStarted;
    child->connect = token;
    return Status::Success;
  };
  p.Transmit = [](efi::Tcp4Protocol* self, efi::Tcp4IoToken* token) {
    TRY(Called("Tcp4.Transmit"));
    TcpChild* child = Find(&Card::tcp, self);
    if (!child->connected) return Status::NotStarted;
    const efi::Tcp4TransmitData& data = *token->packet.tx_data;
    // Bytes are appended to what earlier calls sent, so a request may be split over fragments and
    // over several transmits.
    for (uint32_t i = 0; i < data.fragment_count; ++i) {
      const auto* bytes = static_cast<const char*>(data.fragment_table[i].fragment_buffer);
      child->request.append(bytes, data.fragment_table[i].fragment_length);
    }
    child->transmits.push_back(token);
    return Status::Success;
  };
  p.Receive = [](efi::Tcp4Protocol* self, efi::Tcp4IoToken* token) {
    TcpChild* child = Find(&Card::tcp, self);
    if (!child->connected) return Status::NotStarted;
    // Once the whole reply is read and the server closes, the call itself reports the end and the
    // token is not taken. For 3000 bytes at 1460 per segment and large enough buffers, three
    // receives give 1460, 1460 and 80 bytes, and the fourth call returns ConnectionFin.
    if (child->reply && child->sent == child->reply->bytes.size() && child->reply->close_after)
      return Status::ConnectionFin;
    child->receive = token;
    return Status::Success;
  };
  p.Close = [](efi::Tcp4Protocol* self, efi::Tcp4CloseToken* token) {
    TcpChild* child = Find(&Card::tcp, self);
    child->close = token;
    return Status::Success;
  };
  p.Cancel = [](efi::Tcp4Protocol* self, efi::Tcp4CompletionToken* token) {
    TcpChild* child = Find(&Card::tcp, self);
    // Only a pending receive can be cancelled. The caller passes the completion token embedded in
    // its I/O token, hence the comparison of addresses; any other token gives NotFound.
    if (child->receive && &child->receive->completion_token == token) {
      child->receive = nullptr;
      Complete(token->event, token->status, Status::Aborted);
      return Status::Success;
    }
    return Status::NotFound;
  };
  p.Poll = [](efi::Tcp4Protocol*) {
    Poll();
    return Status::Success;
  };
}

// The order of the steps counts. Connecting comes first, then transmits complete, then a finished
// request is answered, and receives come last, so a request and the first bytes of its reply can
// pass in a single poll.
void DeliverTcp(TcpChild& child) {
  if (child.connect) {
    efi::Tcp4ConnectionToken* token = std::exchange(child.connect, nullptr);
    // The flag is read here and not in Connect, so a test may change it up to the poll that
    // settles the connection. `connected` is set before the signal, which lets the handler
    // transmit at once.
    child.connected = !the_network->tcp_connect_refused;
    Complete(token->completion_token.event, token->completion_token.status,
             child.connected ? Status::Success : Status::ConnectionRefused);
  }
  while (!child.transmits.empty()) {
    efi::Tcp4IoToken* token = child.transmits.front();
    child.transmits.pop_front();
    Complete(token->completion_token.event, token->completion_token.status, Status::Success);
  }
  // A request is complete at the blank line after its headers. For "GET / HTTP/1.1" followed by
  // that blank line the search finds position 14, and 14 + 4 = 18 characters are taken. What
  // follows them stays for the next poll, so each call answers at most one request.
  const size_t request_end = child.request.find("\r\n\r\n");
  if (request_end != std::string::npos) {
    const std::string request = child.request.substr(0, request_end + 4);
    child.request.erase(0, request_end + 4);
    the_network->http_requests.push_back(request);
    child.reply = the_network->http ? the_network->http(request) : std::nullopt;
    // The new reply is read from its start, and replaces the previous one even if that was not
    // fully read.
    child.sent = 0;
    if (!child.reply) child.refused = true;
  }
  if (child.close) {
    efi::Tcp4CloseToken* token = std::exchange(child.close, nullptr);
    // From now on Transmit and Receive return NotStarted. A receive that was already posted is
    // still looked at below.
    child.connected = false;
    Complete(token->completion_token.event, token->completion_token.status, Status::Success);
  }
  if (!child.receive) return;
  if (child.refused) {
    efi::Tcp4IoToken* token = std::exchange(child.receive, nullptr);
    Complete(token->completion_token.event, token->completion_token.status,
             Status::ConnectionReset);
    return;
  }
  if (!child.reply) return;
  const size_t left = child.reply->bytes.size() - child.sent;
  // Reached when a receive was posted before the end was known, for instance ahead of an empty
  // reply. Here the end is reported through the token, not by the Receive call.
  if (left == 0) {
    if (!child.reply->close_after) return;  // Stalled.
    efi::Tcp4IoToken* token = std::exchange(child.receive, nullptr);
    Complete(token->completion_token.event, token->completion_token.status, Status::ConnectionFin);
    return;
  }
  efi::Tcp4IoToken* token = std::exchange(child.receive, nullptr);
  efi::Tcp4ReceiveData& data = *token->packet.rx_data;
  // The smallest of four limits: what is left, the scripted segment size, the caller's total
  // length and its first fragment, the only one filled. With 80 bytes left, a segment of 1460 and
  // a buffer of 4096, 80 are copied.
  const size_t count = std::min({left, child.reply->segment, size_t{data.data_length},
                                 size_t{data.fragment_table[0].fragment_length}});
  std::memcpy(data.fragment_table[0].fragment_buffer, child.reply->bytes.data() + child.sent,
              count);
  child.sent += count;
  // Both lengths are overwritten with the count received, so a caller that reuses the token has to
  // set them to its buffer size again.
  data.data_length = static_cast<uint32_t>(count);
  data.fragment_table[0].fragment_length = static_cast<uint32_t>(count);
  Complete(token->completion_token.event, token->completion_token.status, Status::Success);
}

// DHCP4.

Card* CardOfDhcp(efi::Dhcp4Protocol* protocol) {
  // Finds the card rather than the child, because the state and the lease are kept there.
  for (auto& card : NetworkAccess::Cards())
    for (auto& child : card->dhcp)
      if (&child->protocol == protocol) return card.get();
  return nullptr;
}

void InstallDhcp(DhcpChild& child) {
  efi::Dhcp4Protocol& p = child.protocol;
  p.GetModeData = [](efi::Dhcp4Protocol* self, efi::Dhcp4ModeData* mode) {
    Card* card = CardOfDhcp(self);
    *mode = {.state = card->dhcp_state, .config_data = Find(&Card::dhcp, self)->config};
    // The addresses are filled in only while bound; in other states they keep their default
    // values.
    if (card->dhcp_state == efi::Dhcp4State::Bound) {
      mode->client_address = card->lease.client;
      mode->subnet_mask = card->lease.mask;
      mode->router_address = card->lease.router;
    }
    return Status::Success;
  };
  p.Configure = [](efi::Dhcp4Protocol* self, const efi::Dhcp4ConfigData* config) {
    TRY(Called("Dhcp4.Configure"));
    Card* card = CardOfDhcp(self);
    // As the firmware's driver: an exchange under way is ended by Stop alone.
    const efi::Dhcp4State state = card->dhcp_state;
    // After a Start that met no server the card is in Selecting, so even a null configuration is
    // turned down until Stop is called.
    if (state != efi::Dhcp4State::Stopped && state != efi::Dhcp4State::Init &&
        state != efi::Dhcp4State::Bound)
      return Status::AccessDenied;
    if (!config) return Status::Success;
    Find(&Card::dhcp, self)->config = *config;
    // Configuring a bound card takes it back to Init, and GetModeData stops reporting the lease
    // until the next Start.
    card->dhcp_state = efi::Dhcp4State::Init;
    return Status::Success;
  };
  p.Start = [](efi::Dhcp4Protocol* self, efi::EventHandle completion) {
    TRY(Called("Dhcp4.Start"));
    Card* card = CardOfDhcp(self);
    // Start still succeeds, but the completion event is not signalled. The caller has to limit the
    // wait itself, then call Stop before it can configure again.
    if (!the_network->dhcp) {
      card->dhcp_state = efi::Dhcp4State::Selecting;
      return Status::Success;
    }
    // The whole exchange happens within this call. The lease and state are in place before the
    // signal, so a handler that asks for the mode data already sees the addresses.
    card->lease = *the_network->dhcp;
    card->dhcp_state = efi::Dhcp4State::Bound;
    if (completion) Must(BootServices().SignalEvent(completion), "signal");
    return Status::Success;
  };
  p.Stop = [](efi::Dhcp4Protocol* self) {
    TRY(Called("Dhcp4.Stop"));
    CardOfDhcp(self)->dhcp_state = efi::Dhcp4State::Stopped;
    return Status::Success;
  };
}

// Managed network.

void InstallMnp(MnpChild& child) {
  // Unlike the UDP child, this one sends and receives whole Ethernet frames, header included.
  efi::ManagedNetworkProtocol& p = child.protocol;
  p.GetModeData = [](efi::ManagedNetworkProtocol* self, efi::ManagedNetworkConfigData* config,
                     efi::SimpleNetworkMode* mode) {
    MnpChild* child = Find(&Card::mnp, self);
    // An unconfigured child leaves the caller's buffer untouched and still reports success, so the
    // mode can be read before Configure.
    if (config && child->config) *config = *child->config;
    if (mode) {
      // The child does not know its card, so the card that holds it is searched for to get the MAC
      // address.
      for (auto& card : NetworkAccess::Cards())
        for (auto& each : card->mnp)
          if (each.get() == child) {
            *mode = {.hw_address_size = 6, .media_header_size = kEthernetHeader};
            std::ranges::copy(card->mac, mode->current_address.bytes.begin());
          }
    }
    return Status::Success;
  };
  p.Configure = [](efi::ManagedNetworkProtocol* self, const efi::ManagedNetworkConfigData* config) {
    TRY(Called("Mnp.Configure"));
    MnpChild* child = Find(&Card::mnp, self);
    if (!config) {  // As the firmware does, ends what is pending.
      child->config.reset();
      // The configuration is already gone and each token is detached before its signal, so a
      // handler that tries to post again gets NotStarted and the loop below runs over a list that
      // cannot change.
      if (efi::ManagedNetworkCompletionToken* token = std::exchange(child->receive, nullptr))
        Complete(token->event, token->status, Status::Aborted);
      for (efi::ManagedNetworkCompletionToken* token : std::exchange(child->transmits, {}))
        Complete(token->event, token->status, Status::Aborted);
      return Status::Success;
    }
    child->config = *config;
    return Status::Success;
  };
  p.Transmit = [](efi::ManagedNetworkProtocol* self, efi::ManagedNetworkCompletionToken* token) {
    TRY(Called("Mnp.Transmit"));
    MnpChild* child = Find(&Card::mnp, self);
    if (!child->config) return Status::NotStarted;
    const efi::ManagedNetworkTransmitData& data = *token->packet.tx_data;
    ByteVector frame;
    for (uint16_t i = 0; i < data.fragment_count; ++i) {
      const auto* bytes = static_cast<const uint8_t*>(data.fragment_table[i].fragment_buffer);
      frame.insert(frame.end(), bytes, bytes + data.fragment_table[i].fragment_length);
    }
    // The fragments must add up to header plus payload: a header length of 14 and a data length of
    // 46 need 60 bytes. A mismatch is turned down before anything is recorded or queued.
    if (frame.size() != size_t{data.header_length} + data.data_length)
      return Status::InvalidParameter;
    the_network->sent_frames.push_back(frame);
    child->transmits.push_back(token);
    // The peer answers during the call, but its frames only enter an inbox, where they wait for a
    // poll with a receive posted.
    if (the_network->ethernet)
      for (ByteVector& answer : the_network->ethernet(frame))
        the_network->Deliver(std::move(answer));
    return Status::Success;
  };
  p.Receive = [](efi::ManagedNetworkProtocol* self, efi::ManagedNetworkCompletionToken* token) {
    MnpChild* child = Find(&Card::mnp, self);
    if (!child->config) return Status::NotStarted;
    if (child->receive) return Status::AccessDenied;
    child->receive = token;
    return Status::Success;
  };
  p.Cancel = [](efi::ManagedNetworkProtocol* self, efi::ManagedNetworkCompletionToken* token) {
    MnpChild* child = Find(&Card::mnp, self);
    // Null is handled first, as it would otherwise equal an empty receive slot. Queued transmits
    // are not found here; the next poll completes them.
    if (!token || child->receive != token) return Status::NotFound;
    child->receive = nullptr;
    Complete(token->event, token->status, Status::Aborted);
    return Status::Success;
  };
  p.Poll = [](efi::ManagedNetworkProtocol*) {
    Poll();
    return Status::Success;
  };
}

void DeliverMnp(Card& card, MnpChild& child) {
  while (!child.transmits.empty()) {
    efi::ManagedNetworkCompletionToken* token = child.transmits.front();
    child.transmits.pop_front();
    Complete(token->event, token->status, Status::Success);
  }
  // With no receive posted, frames stay in the inbox, so none is lost between two receives.
  if (!child.receive || !child.config) return;
  // Each frame is taken out before it is examined. Those too short for a header or of an EtherType
  // the child does not want are dropped, and the search goes on to the next.
  while (!card.inbox.empty()) {
    ByteVector frame = std::move(card.inbox.front());
    card.inbox.pop_front();
    if (frame.size() < kEthernetHeader) continue;
    // The EtherType is sent high byte first: bytes 0x08 and 0x00 give 0x0800, which is IPv4.
    const uint16_t type = static_cast<uint16_t>(frame[12] << 8 | frame[13]);
    // A filter of 0 passes every EtherType.
    if (child.config->protocol_type_filter && type != child.config->protocol_type_filter) continue;
    // Owned by its recycle event from here on, and counted until that is signalled.
    auto* received = new MnpReceived{.frame = std::move(frame)};
    ++NetworkAccess::Unrecycled();
    // As for a datagram above.
    (void)BootServices().CreateEvent(
        efi::EventType::NotifySignal, efi::Tpl::Notify,
        [](efi::EventHandle event, void* context) {
          Must(BootServices().CloseEvent(event), "close");
          delete static_cast<MnpReceived*>(context);
          --NetworkAccess::Unrecycled();
        },
        received, &received->recycle);
    // All addresses handed out lead into the record's own buffer and hold until the recycle:
    // destination at 0, source at 6, payload at 14. A frame of 60 bytes thus reports 46 bytes of
    // data.
    uint8_t* bytes = received->frame.data();
    received->data = {
        .recycle_event = received->recycle,
        .packet_length = static_cast<uint32_t>(received->frame.size()),
        .header_length = kEthernetHeader,
        .address_length = 6,
        .data_length = static_cast<uint32_t>(received->frame.size() - kEthernetHeader),
        .protocol_type = type,
        .destination_address = bytes,
        .source_address = bytes + 6,
        .media_header = bytes,
        .packet_data = bytes + kEthernetHeader};
    // Emptied before the signal so that the handler can post another receive, which the check
    // after it then finds and serves from the same inbox.
    efi::ManagedNetworkCompletionToken* token = std::exchange(child.receive, nullptr);
    token->packet.rx_data = &received->data;
    Complete(token->event, token->status, Status::Success);
    // Frames that arrived together are handed over together, as far as receives are posted.
    if (!child.receive) return;
  }
}

// Service bindings.

template <class Child>
Status Create(std::vector<std::unique_ptr<Child>>& children, const Guid& guid, efi::Handle* handle,
              void (*install)(Child&)) {
  // The functions are filled in before the protocol is installed, so nobody can find a half-made
  // table. The child's handle starts null, which gives it a handle of its own. If installing
  // fails, the unique_ptr frees the child and the list is unchanged; moving the pointer into the
  // list leaves the child at its installed address.
  if (!handle) return Status::InvalidParameter;
  auto child = std::make_unique<Child>();
  if (install) install(*child);
  TRY(InstallProtocol(child->handle, guid, &child->protocol));
  *handle = child->handle;
  children.push_back(std::move(child));
  return Status::Success;
}

void InstallBindings(Card& card) {
  // Each binding is a pair of create and destroy functions. The binding's own address leads back
  // to the card, so several cards can share the same code.
  card.udp_binding = {[](efi::ServiceBindingProtocol* self, efi::Handle* handle) {
                        TRY(Called("Udp4.CreateChild"));
                        return Create(CardOfBinding(self, &Card::udp_binding)->udp,
                                      efi::Udp4Protocol::kGuid, handle, InstallUdp);
                      },
                      [](efi::ServiceBindingProtocol* self, efi::Handle handle) {
                        return DestroyOf(CardOfBinding(self, &Card::udp_binding)->udp,
                                         efi::Udp4Protocol::kGuid, handle);
                      }};
  card.tcp_binding = {[](efi::ServiceBindingProtocol* self, efi::Handle* handle) {
                        TRY(Called("Tcp4.CreateChild"));
                        return Create(CardOfBinding(self, &Card::tcp_binding)->tcp,
                                      efi::Tcp4Protocol::kGuid, handle, InstallTcp);
                      },
                      [](efi::ServiceBindingProtocol* self, efi::Handle handle) {
                        return DestroyOf(CardOfBinding(self, &Card::tcp_binding)->tcp,
                                         efi::Tcp4Protocol::kGuid, handle);
                      }};
  card.dhcp_binding = {[](efi::ServiceBindingProtocol* self, efi::Handle* handle) {
                         TRY(Called("Dhcp4.CreateChild"));
                         return Create(CardOfBinding(self, &Card::dhcp_binding)->dhcp,
                                       efi::Dhcp4Protocol::kGuid, handle, InstallDhcp);
                       },
                       [](efi::ServiceBindingProtocol* self, efi::Handle handle) {
                         return DestroyOf(CardOfBinding(self, &Card::dhcp_binding)->dhcp,
                                          efi::Dhcp4Protocol::kGuid, handle);
                       }};
  card.mnp_binding = {[](efi::ServiceBindingProtocol* self, efi::Handle* handle) {
                        TRY(Called("Mnp.CreateChild"));
                        return Create(CardOfBinding(self, &Card::mnp_binding)->mnp,
                                      efi::ManagedNetworkProtocol::kGuid, handle, InstallMnp);
                      },
                      [](efi::ServiceBindingProtocol* self, efi::Handle handle) {
                        return DestroyOf(CardOfBinding(self, &Card::mnp_binding)->mnp,
                                         efi::ManagedNetworkProtocol::kGuid, handle);
                      }};
  card.ip4_binding = {[](efi::ServiceBindingProtocol* self, efi::Handle* handle) {
                        // Written out instead of using Create, because this child has no
                        // `protocol` member to install.
                        auto& children = CardOfBinding(self, &Card::ip4_binding)->ip4;
                        auto child = std::make_unique<Ip4Child>();
                        TRY(InstallProtocol(child->handle, efi::kIp4ProtocolGuid, &child->unused));
                        *handle = child->handle;
                        children.push_back(std::move(child));
                        return Status::Success;
                      },
                      [](efi::ServiceBindingProtocol* self, efi::Handle handle) {
                        auto& children = CardOfBinding(self, &Card::ip4_binding)->ip4;
                        const auto found = std::ranges::find_if(
                            children, [&](const auto& child) { return child->handle == handle; });
                        if (found == children.end()) return Status::InvalidParameter;
                        // As in DestroyOf, the interface is withdrawn while the child still
                        // exists.
                        TRY(UninstallProtocol(handle, efi::kIp4ProtocolGuid, &(*found)->unused));
                        children.erase(found);
                        return Status::Success;
                      }};
}

void Poll() {
  // The clock is served even when no Network exists, so timers keep running in tests without one.
  The().clock.Poll();
  if (!the_network) return;
  // A handler run from here must not add a card, as growth of the card list would invalidate this
  // loop. DHCP needs no step of its own, since Start completes it.
  for (auto& card : NetworkAccess::Cards()) {
    // By index: a delivery may open or close endpoints of the card.
    // NOLINTBEGIN(modernize-loop-convert)
    for (size_t i = 0; i < card->udp.size(); ++i) DeliverUdp(*card->udp[i]);
    for (size_t i = 0; i < card->tcp.size(); ++i) DeliverTcp(*card->tcp[i]);
    for (size_t i = 0; i < card->mnp.size(); ++i) DeliverMnp(*card, *card->mnp[i]);
    // NOLINTEND(modernize-loop-convert)
  }
}

}  // namespace

// The latest Network created becomes the one that all callbacks use.
Network::Network() { the_network = this; }

// Withdraws everything still installed, including children the caller left open, so a test that
// checks for leaks has to call LiveChildren before this. Interfaces go before the memory they lie
// in.
Network::~Network() {
  for (auto& card : cards_) {
    const auto remove = [&](auto& children, const Guid& guid) {
      for (auto& child : children)
        Must(UninstallProtocol(child->handle, guid, &child->protocol), "uninstall");
      children.clear();
    };
    remove(card->udp, efi::Udp4Protocol::kGuid);
    remove(card->tcp, efi::Tcp4Protocol::kGuid);
    remove(card->dhcp, efi::Dhcp4Protocol::kGuid);
    remove(card->mnp, efi::ManagedNetworkProtocol::kGuid);
    for (auto& child : card->ip4)
      Must(UninstallProtocol(child->handle, efi::kIp4ProtocolGuid, &child->unused), "uninstall");
    Must(UninstallProtocol(card->handle, efi::kUdp4ServiceBindingGuid, &card->udp_binding),
         "uninstall");
    Must(UninstallProtocol(card->handle, efi::kTcp4ServiceBindingGuid, &card->tcp_binding),
         "uninstall");
    Must(UninstallProtocol(card->handle, efi::kDhcp4ServiceBindingGuid, &card->dhcp_binding),
         "uninstall");
    Must(
        UninstallProtocol(card->handle, efi::kManagedNetworkServiceBindingGuid, &card->mnp_binding),
        "uninstall");
    Must(UninstallProtocol(card->handle, efi::kIp4ServiceBindingGuid, &card->ip4_binding),
         "uninstall");
  }
  // Leaves the pointer alone if a newer Network has taken over.
  if (the_network == this) the_network = nullptr;
}

efi::Handle Network::AddCard() {
  auto card = std::make_unique<Card>();
  card->mac = kCardMac;
  // The card is not yet in the list, so the first adds 0 and ends in 0x56, the second in 0x57.
  card->mac[5] = static_cast<uint8_t>(card->mac[5] + cards_.size());
  InstallBindings(*card);
  // The handle is null for this first install, which creates it; the following ones add their
  // bindings to the same handle.
  Must(InstallProtocol(card->handle, efi::kUdp4ServiceBindingGuid, &card->udp_binding), "install");
  Must(InstallProtocol(card->handle, efi::kTcp4ServiceBindingGuid, &card->tcp_binding), "install");
  Must(InstallProtocol(card->handle, efi::kDhcp4ServiceBindingGuid, &card->dhcp_binding),
       "install");
  Must(InstallProtocol(card->handle, efi::kManagedNetworkServiceBindingGuid, &card->mnp_binding),
       "install");
  Must(InstallProtocol(card->handle, efi::kIp4ServiceBindingGuid, &card->ip4_binding), "install");
  // Looked at only here, so a test has to set both before adding the card. The card then starts
  // out as if the firmware had already obtained the lease.
  if (dhcp_bound && dhcp) {
    card->lease = *dhcp;
    card->dhcp_state = efi::Dhcp4State::Bound;
  }
  // Copied first, because `card` is null once it has been moved into the list.
  const efi::Handle handle = card->handle;
  cards_.push_back(std::move(card));
  return handle;
}

// Frames go to the first card, whichever one sent the frame they answer. Without a card the frame
// is dropped.
void Network::Deliver(ByteVector frame) {
  if (cards_.empty()) return;
  cards_.front()->inbox.push_back(std::move(frame));
}

// Counts children of all five kinds on all cards; zero means the caller destroyed each one it
// created.
size_t Network::LiveChildren() const {
  size_t count = 0;
  for (const auto& card : cards_)
    count += card->udp.size() + card->tcp.size() + card->dhcp.size() + card->mnp.size() +
             card->ip4.size();
  return count;
}

}  // namespace fake
