#include "netupdate/client/ppp_machine.h"

#include <algorithm>

#include "platform/debug.h"

namespace {

const Cell* CellAt(std::span<const StateTable> table, PppState state, size_t column) {
  const auto row = std::ranges::find(table, state, &StateTable::state);
  if (row == table.end()) return nullptr;
  return &row->cells[column];
}

void Run(const Cell& cell, ControlProtocol& protocol, const PppPacket& packet) {
  Verdict verdict = Verdict::Ack;
  if (cell.check != Check::None) {
    verdict = protocol.Judge(cell.check, packet);
    // Never a reason to move: RFC 1661 drops what it cannot read or did not ask for.
    if (verdict == Verdict::Malformed) {
      (void)protocol.Act(Action::Discard, packet);  // Counting cannot fail.
      return;
    }
  }
  bool sent = protocol.Act(cell.first, packet);
  if (cell.check != Check::None) sent &= protocol.Answer();
  const Outcome& outcome = verdict == Verdict::Ack ? cell.on_ack : cell.on_refusal;
  sent &= protocol.Act(outcome.action, packet);
  protocol.CountRestarts(outcome.restarts);
  if (!outcome.next || (outcome.once_sent && !sent)) return;
  const PppState from = protocol.State();
  if (from != *outcome.next) {
    DebugPrint("%a state %d -> %d\n", protocol.Name(), std::to_underlying(from),
               std::to_underlying(*outcome.next));
  }
  protocol.Enter(*outcome.next, outcome.whole_link);
}

}  // namespace

const Cell* FindCell(std::span<const StateTable> table, PppState state, uint8_t code) {
  return CellAt(table, state, code < kTableCodes ? code : 0);
}

const Cell* FindCell(std::span<const StateTable> table, PppState state, PppEvent event) {
  return CellAt(table, state, Column{event}.index);
}

void RunStateTable(std::span<const StateTable> table, ControlProtocol& protocol,
                   const PppPacket& packet) {
  if (const Cell* cell = FindCell(table, protocol.State(), packet.code))
    Run(*cell, protocol, packet);
}

void RunStateTable(std::span<const StateTable> table, ControlProtocol& protocol, PppEvent event) {
  if (const Cell* cell = FindCell(table, protocol.State(), event)) Run(*cell, protocol, {});
}
