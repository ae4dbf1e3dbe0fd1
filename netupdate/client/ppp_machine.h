// The state tables of PPP's control protocols (LCP and IPCP), and the one engine that runs them.
//
// A row is a state, a column a received code or an event, as in RFC 1661's table. A cell says
// which check judges the packet, and what each verdict of it does: what goes out and which state
// follows. A packet that does not parse, or an answer that is not to our last request, is dropped
// in every state, with nothing sent.
#pragma once

#include <array>

#include "netupdate/client/ppp_packet.h"

// RFC 1661's numbering, for LCP and IPCP alike.
enum class PppState : uint16_t {
  Initial,
  Starting,
  Closed,
  Stopped,
  Closing,
  Stopping,
  ReqSent,
  AckRcvd,
  AckSent,
  Opened,
};

// What moves an automaton besides the packets: the layer below coming up or going down, the
// administrative open and close, and the restart timer.
enum class PppEvent : uint8_t { Up, Down, Open, Close, Timeout };

// The check that judges a packet or an event before the cell acts. Request checks answer the peer
// themselves; the Ack, Nak and Reject checks drop an answer that is not to our last request, and
// the Nak and Reject checks take over what the peer asked for. The restart check says whether a
// timeout still has restarts left (Ack: RFC 1661's TO+) or none (Reject: TO-).
enum class Check : uint8_t { None, Request, Ack, Nak, Reject, Restart };

// What a cell does besides moving the state.
enum class Action : uint8_t {
  None,
  Discard,  // Counted, and nothing sent.
  SendRequest,
  SendTerminateAck,
  SendTerminateRequest,
  SendCodeReject,
  SendEchoReply,
  ClearEcho,
};

inline constexpr std::optional<PppState> kStay;

// What a cell does to the restart counter: RFC 1661's irc (for a Configure-Request or a
// Terminate-Request) and zrc.
enum class Restarts : uint8_t { Keep, Configure, Terminate, Zero };

struct Outcome {
  Action action = Action::None;
  std::optional<PppState> next = kStay;
  bool once_sent = false;   // The state moves only if the action's frame went out.
  bool whole_link = false;  // LCP takes the same state: IPCP's "LCP down" and restart.
  Restarts restarts = Restarts::Keep;
};

struct Cell {
  Check check = Check::None;
  Action first = Action::None;  // Sent before the check answers.
  Outcome on_ack;               // Without a check, the only outcome.
  Outcome on_refusal;           // The check's Nak or Reject.
};

constexpr Outcome Go(PppState next) { return {.next = next}; }
constexpr Outcome Do(Action action, std::optional<PppState> next = kStay) {
  return {.action = action, .next = next};
}
constexpr Outcome DoThenGo(Action action, PppState next) {
  return {.action = action, .next = next, .once_sent = true};
}
constexpr Outcome LinkGo(PppState next, Action action = Action::None) {
  return {.action = action, .next = next, .whole_link = true};
}
constexpr Outcome With(Restarts restarts, Outcome outcome) {
  outcome.restarts = restarts;
  return outcome;
}
constexpr Cell Always(Outcome outcome) { return {.on_ack = outcome}; }
constexpr Cell Judge(Check check, Outcome on_ack, Outcome on_refusal = {}) {
  return {.check = check, .on_ack = on_ack, .on_refusal = on_refusal};
}

constexpr Cell kNothing = {};
constexpr Cell kDiscard = Always(Do(Action::Discard));
constexpr Cell kCodeReject = Always(Do(Action::SendCodeReject));

// A request of the peer while the link is open starts the negotiation again: ours goes out before
// the answer to theirs.
constexpr Cell kRenegotiate = {.check = Check::Request,
                               .first = Action::SendRequest,
                               .on_ack = DoThenGo(Action::None, PppState::AckSent),
                               .on_refusal = DoThenGo(Action::None, PppState::ReqSent)};

// Column 0 holds what every code without a column of its own does; the events follow the codes.
inline constexpr size_t kTableCodes = 12;
inline constexpr size_t kTableEvents = std::to_underlying(PppEvent::Timeout) + 1;

struct StateTable {
  PppState state;
  std::array<Cell, kTableCodes + kTableEvents> cells;
};

// A received code or an event.
struct Column {
  constexpr Column(PppCode code) : index(std::to_underlying(code)) {}
  constexpr Column(PppEvent event) : index(kTableCodes + std::to_underlying(event)) {}
  size_t index;
};

struct CodeCell {
  Column column;
  Cell cell;
};

// A row that lists the codes and events it answers, every other code doing `otherwise` and every
// other event nothing. `shared` holds the cells that it has in common with rows like it, which
// `cells` may override.
constexpr StateTable Row(PppState state, Cell otherwise, std::initializer_list<CodeCell> cells,
                         std::initializer_list<CodeCell> shared = {}) {
  StateTable row{state, {}};
  for (size_t code = 0; code < kTableCodes; ++code) row.cells[code] = otherwise;
  for (const auto& list : {shared, cells}) {
    for (const CodeCell& listed : list) row.cells[listed.column.index] = listed.cell;
  }
  return row;
}

// The states below Closing answer no packet; only the events move them, alike for LCP and IPCP.
// Up from Starting waits with our first request until the session asks for it.
// clang-format off
inline constexpr StateTable kInitialRow = Row(PppState::Initial, kNothing, {
    {PppEvent::Up,    Always(Go(PppState::Closed))},
    {PppEvent::Open,  Always(Go(PppState::Starting))}});
inline constexpr StateTable kStartingRow = Row(PppState::Starting, kNothing, {
    {PppEvent::Up,    Always(With(Restarts::Configure, Go(PppState::ReqSent)))},
    {PppEvent::Close, Always(Go(PppState::Initial))}});
inline constexpr StateTable kClosedRow = Row(PppState::Closed, kNothing, {
    {PppEvent::Down,  Always(Go(PppState::Initial))},
    {PppEvent::Open,  Always(With(Restarts::Configure, Do(Action::SendRequest, PppState::ReqSent)))}});
inline constexpr StateTable kStoppedRow = Row(PppState::Stopped, kNothing, {
    {PppEvent::Down,  Always(Go(PppState::Starting))},
    {PppEvent::Close, Always(Go(PppState::Closed))}});
// clang-format on

// The cell of a code in a state; none for a state without a row, which ignores every packet.
const Cell* FindCell(std::span<const StateTable> table, PppState state, uint8_t code);
const Cell* FindCell(std::span<const StateTable> table, PppState state, PppEvent event);

// One control protocol's side of the engine.
class ControlProtocol {
 public:
  // Judges the packet and takes over what it carries; Malformed when it does not parse. The
  // answer that a request check settles on waits for Answer.
  virtual Verdict Judge(Check check, const PppPacket& packet) = 0;
  // Sends the answer of the last Judge, if it has one. False when its frame did not go out.
  virtual bool Answer() = 0;
  // False when the action's frame did not go out; actions without a frame always succeed.
  virtual bool Act(Action action, const PppPacket& packet) = 0;
  virtual void Enter(PppState state, bool whole_link) = 0;
  virtual void CountRestarts(Restarts restarts) = 0;
  virtual PppState State() const = 0;
  // Names the automaton in traces: "LCP" or "IPCP".
  virtual std::string_view Name() const = 0;

 protected:
  ~ControlProtocol() = default;
};

// Looks up the cell of the packet's code in the protocol's state and carries it out.
void RunStateTable(std::span<const StateTable> table, ControlProtocol& protocol,
                   const PppPacket& packet);
void RunStateTable(std::span<const StateTable> table, ControlProtocol& protocol, PppEvent event);
