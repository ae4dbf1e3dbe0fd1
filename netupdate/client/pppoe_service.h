// PPPoE over the device's managed network: discovery, session frames, and the PPP that runs in
// them.
#pragma once

#include <memory>

#include "netupdate/client/ppp_machine.h"
#include "netupdate/client/pppoe_frame.h"
#include "netupdate/client/service_child.h"
#include "platform/efi/managed_network.h"
#include "platform/event.h"
#include "platform/protocols/net_update.h"

inline constexpr uint64_t kPppoeRetryPeriod = Milliseconds(500);
inline constexpr uint32_t kPppoeResends = 5;
// Discovery takes at most 12 retry periods; PPP a few round trips per phase.
inline constexpr uint64_t kDiscoveryWait = Seconds(10);
inline constexpr uint64_t kPppPhaseWait = Seconds(30);
inline constexpr uint16_t kPppMru = 1492;
// RFC 1661's restart timer, in retry periods, and its counters: a request not answered by then
// goes out again, as many times as the counter allows.
inline constexpr uint16_t kPppRestartPeriods = 6;
inline constexpr uint8_t kPppMaxConfigure = 10;
inline constexpr uint8_t kPppMaxTerminate = 2;

enum class PppoeState : uint16_t { Idle, PadiSent, PadrSent, Session, Terminated };

enum class PppoeFailure : uint16_t {
  None,
  Discovery,
  LcpDown,
  PapRefused,
  ChapRefused,
  IpcpDown,
};

enum class PppPhase : uint16_t { None, Lcp, Pap, Chap, Ipcp };

// One automaton's side of the negotiation: the restart counter and timer, and our last
// Configure-Request, which only an answer with its identifier (and, for an Ack, its options)
// answers.
struct PppNegotiation {
  uint8_t restarts_left = 0;
  uint16_t periods_waited = 0;
  bool request_sent = false;
  uint8_t request_identifier = 0;
  ByteVector request_options;
};

struct LCP_SERVICE {
  volatile PppState LCPCurrentState = PppState::Initial;
  PppNegotiation negotiation;
  uint16_t mru = kPppMru;
  uint16_t echo_counter = 0;
  uint16_t discard_counter = 0;
  uint16_t peer_mru = 0;
  uint16_t last_protocol = 0;  // Of the packet being handled.
  uint8_t ReceiveIdentifier = 0;
  uint32_t magic_number = 0;
  bool mru_option = true;
};

// The most that one Nak, Reject or rejected packet may carry back.
inline size_t AnswerLimit(const LCP_SERVICE& lcp) { return lcp.mru - kPppPacketHeadSize; }

// How far an authentication has come, PAP's or CHAP's.
enum class AuthProgress : uint8_t { Idle, RequestSent, Accepted, Refused };

struct PapService {
  volatile AuthProgress progress = AuthProgress::Idle;
  uint16_t periods_waited = 0;  // Since our Authenticate-Request.
};

struct ChapService {
  volatile AuthProgress progress = AuthProgress::Idle;
};

struct IpcpService {
  volatile PppState IPCPCurrentState = PppState::Initial;
  PppNegotiation negotiation;
  bool primary_dns_option = true;
  bool secondary_dns_option = true;
  IpcpAddresses addresses;
  efi::Ipv4Address configured_address;
};

struct PppContext {
  volatile PppPhase phase = PppPhase::None;
  bool request_pending = false;
  uint16_t last_protocol = 0;
  LCP_SERVICE lcp;
  PapService pap;
  ChapService chap;
  IpcpService ipcp;
  std::string login_name;
  std::string login_password;  // Wiped at stop; never traced.
};

struct PPPOE_SERVICE;

// The receive posted on the managed network, whose notification hands the frame to the service.
struct PppoeReceiveRecord {
  efi::ManagedNetworkCompletionToken token{};
  Event event;
  PPPOE_SERVICE* service = nullptr;
};

struct PPPOE_SERVICE {
  ChildOf<efi::ManagedNetworkProtocol> mnp;
  ServiceChild ip4_child;  // Made and kept beside the managed network; never called.
  efi::SimpleNetworkMode snp_mode{};
  efi::Handle device = nullptr;
  efi::Handle image = nullptr;
  efi::ManagedNetworkConfigData mnp_config{};
  std::unique_ptr<PppoeReceiveRecord> receive;
  Event timer;
  volatile PppoeState PPPOEState = PppoeState::Idle;
  volatile PppoeFailure failure = PppoeFailure::None;
  uint32_t PPPOEHostUniq = 0;
  uint32_t session_frames = 0;
  MacBytes ac_mac{};
  MacBytes own_mac{};
  uint16_t session_id = 0;  // As on the wire.
  ByteVector last_discovery_frame;
  PppContext ppp;
  PPPOE_CONFIG* config = nullptr;
  ByteVector ac_name;
  ByteVector ac_cookie;
  bool ac_name_kept = false;
  bool ac_cookie_kept = false;

  ~PPPOE_SERVICE();
};

Status PPPOE_DeviceHandle(NET_PPPOE_PROTOCOL* This, size_t* count, efi::Handle** buffer);
Status PPPOEInit(NET_PPPOE_PROTOCOL* This, efi::Handle device, PPPOE_SERVICE** service,
                 PPPOE_CONFIG* config);
Status Discovery(NET_PPPOE_PROTOCOL* This, PPPOE_SERVICE* service);
Status Session(NET_PPPOE_PROTOCOL* This, PPPOE_SERVICE* service, efi::Ipv4Address* local_address,
               efi::Ipv4Address* dns_server);
Status PPPOE_Stop(NET_PPPOE_PROTOCOL* This, PPPOE_SERVICE* service);
// Whether the pointer names the service of the last PPPOEInit, which neither PPPOE_Stop nor a
// later PPPOEInit has ended.
bool IsLiveService(const PPPOE_SERVICE* service);

// Frames in: the receive posted on the managed network, and what it hands each frame to.
Status StartReceiving(PPPOE_SERVICE& service);
void PPPOE_Receive_Discovery(PPPOE_SERVICE& service, Bytes frame);
void PPPOE_Receive_Session(PPPOE_SERVICE& service, Bytes frame);

// Frames out: takes the frame, and traces it without the payload of an authentication packet.
Status PPPOE_Send_Frame(PPPOE_SERVICE& service, ByteVector frame);
Status SendPpp(PPPOE_SERVICE& service, PppProtocol protocol, Bytes packet);
// Without a type the managed network passes frames of every EtherType.
inline constexpr std::optional<EtherType> kAnyEtherType;
Status PPPOE_ConfigMnp(PPPOE_SERVICE& service, std::optional<EtherType> type);
void PPPOETerminate(PPPOE_SERVICE& service);

// The PPP side, which the session frames are handed to.
void PPP_EnvironmentInit(PPPOE_SERVICE& service, const PPPOE_CONFIG& config);
void PPP_Interpret(PPPOE_SERVICE& service, Bytes payload);
Status Check_PPP_Output(PPPOE_SERVICE& service, PppCode code);
Status LCP_Send_Config_Req(PPPOE_SERVICE& service);
Status LCP_Send_Terminate_Req(PPPOE_SERVICE& service);
Status NCP_IP_Send_Config_Req(PPPOE_SERVICE& service);
void PPP_LCP_Interpret(PPPOE_SERVICE& service, const PppPacket& packet);
void PPP_NCP_IP_Interpret(PPPOE_SERVICE& service, const PppPacket& packet);
void PPP_PAP_Interpret(PPPOE_SERVICE& service, const PppPacket& packet);
void PPP_CHAP_Interpret(PPPOE_SERVICE& service, const PppPacket& packet);
// PAP and IPCP requests go out only while LCP is open; otherwise they are refused unsent.
Status PAP_Send_Authentication(PPPOE_SERVICE& service);
// Events of the two automata: the session coming up or going down below LCP, LCP's opening and
// end below IPCP, and the administrative open and close.
void RaiseLcp(PPPOE_SERVICE& service, PppEvent event);
void RaiseIpcp(PPPOE_SERVICE& service, PppEvent event);
// From the PPPoE timer: the restart timers of LCP, PAP and IPCP.
void TickRestartTimers(PPPOE_SERVICE& service);

// What LCP and IPCP share of the state-table engine: both answer, reject and count through the
// LCP service, as they speak the same packets.
class PppControl : public ControlProtocol {
 public:
  bool Answer() override;
  bool Act(Action action, const PppPacket& packet) override;
  void CountRestarts(Restarts restarts) override;

 protected:
  PppControl(PPPOE_SERVICE& service, PppNegotiation& negotiation)
      : service_(service), negotiation_(negotiation) {}
  ~PppControl() = default;
  virtual Status SendRequest() = 0;
  // The Ack, Nak or Reject check's first test: the answer is to our last request.
  bool AnswersOurRequest(const PppPacket& packet, bool same_options) const;
  // The restart check: Ack while restarts are left, taking one; Reject when none are.
  Verdict JudgeRestart();
  // The answer that Answer sends: the Ack, Nak or Reject of a request.
  void Settle(RequestAnswer answer) { answer_ = std::move(answer); }

  PPPOE_SERVICE& service_;
  PppNegotiation& negotiation_;

 private:
  std::optional<RequestAnswer> answer_;
};

// Publishes the session for the driver that carries IP in it.
Status Init_MnpConfig(const MacBytes& client, const MacBytes& server, uint16_t session_id);
void DisablePppoeData();
