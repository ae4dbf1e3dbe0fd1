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
// RFC 1661's restart timer, in retry periods: a request not answered by then goes out again.
inline constexpr uint16_t kPppRestartPeriods = 6;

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

struct LCP_SERVICE {
  volatile PppState LCPCurrentState = PppState::Initial;
  uint16_t mru = kPppMru;
  uint16_t echo_counter = 0;
  uint16_t discard_counter = 0;
  uint16_t request_length = 14;
  uint16_t peer_mru = 0;
  uint16_t last_protocol = 0;  // Of the packet being handled.
  uint8_t ReceiveIdentifier = 0;
  uint32_t magic_number = 0;
  bool mru_option = true;
};

// The most that one Nak, Reject or rejected packet may carry back.
inline size_t AnswerLimit(const LCP_SERVICE& lcp) { return lcp.mru - kPppPacketHeadSize; }

struct PapService {
  static constexpr uint8_t kRequestSent = 1;
  static constexpr uint8_t kRefused = 3;
  volatile uint8_t state = 0;
};

struct ChapService {
  static constexpr uint16_t kRefused = 4;
  volatile uint16_t state = 0;
};

struct IpcpService {
  volatile PppState IPCPCurrentState = PppState::Initial;
  bool primary_dns_option = true;
  bool secondary_dns_option = true;
  IpcpAddresses addresses;
  efi::Ipv4Address configured_address;
};

// Our last request that waits for its answer.
enum class PppRequest : uint8_t { None, Lcp, Pap, Ipcp };

struct PppContext {
  volatile PppPhase phase = PppPhase::None;
  bool request_pending = false;
  PppRequest awaited = PppRequest::None;
  uint16_t periods_unanswered = 0;
  uint16_t last_protocol = 0;
  LCP_SERVICE lcp;
  PapService pap;
  ChapService chap;
  IpcpService ipcp;
  std::string login_name;
  std::string login_password;  // Wiped at stop; never traced.
};

struct PPPOE_SERVICE {
  ChildOf<efi::ManagedNetworkProtocol> mnp;
  ServiceChild ip4_child;  // Made and kept beside the managed network; never called.
  efi::SimpleNetworkMode snp_mode{};
  efi::Handle device = nullptr;
  efi::Handle image = nullptr;
  efi::ManagedNetworkConfigData mnp_config{};
  struct ReceiveRecord;
  std::unique_ptr<ReceiveRecord> receive;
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
void PAP_Send_Authentication(PPPOE_SERVICE& service);
// Notes the request that was just sent as the one awaiting its answer.
void AwaitAnswer(PppContext& ppp, PppRequest request);
// From the PPPoE timer: sends the awaited request again once the restart time has passed.
void RestartUnansweredRequest(PPPOE_SERVICE& service);

// What LCP and IPCP share of the state-table engine: both answer, reject and count through the
// LCP service, as they speak the same packets.
class PppControl : public ControlProtocol {
 public:
  bool Answer() override;
  bool Act(Action action, const PppPacket& packet) override;

 protected:
  explicit PppControl(PPPOE_SERVICE& service) : service_(service) {}
  ~PppControl() = default;
  virtual Status SendRequest() = 0;
  // The answer that Answer sends: the Ack, Nak or Reject of a request.
  void Settle(RequestAnswer answer) { answer_ = std::move(answer); }

  PPPOE_SERVICE& service_;

 private:
  std::optional<RequestAnswer> answer_;
};

// Publishes the session for the driver that carries IP in it.
Status Init_MnpConfig(const MacBytes& client, const MacBytes& server, uint16_t session_id);
void DisablePppoeData();
