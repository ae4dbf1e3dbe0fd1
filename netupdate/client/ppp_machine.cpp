#include "netupdate/client/ppp_machine.h"

#include <algorithm>

const Cell* FindCell(std::span<const StateTable> table, PppState state, uint8_t code) {
  const auto row = std::ranges::find(table, state, &StateTable::state);
  if (row == table.end()) return nullptr;
  return &row->cells[code < kTableCodes ? code : 0];
}

void RunStateTable(std::span<const StateTable> table, PppState state, ControlProtocol& protocol,
                   const PppPacket& packet) {
  const Cell* cell = FindCell(table, state, packet.code);
  if (!cell) return;
  Verdict verdict = Verdict::Ack;
  if (cell->check != Check::None) {
    verdict = protocol.Judge(cell->check, packet);
    // Never a reason to move: RFC 1661 drops what it cannot read.
    if (verdict == Verdict::Malformed) {
      protocol.Act(Action::Discard, packet);
      return;
    }
  }
  bool sent = protocol.Act(cell->first, packet);
  if (cell->check != Check::None) sent &= protocol.Answer();
  const Outcome& outcome = verdict == Verdict::Ack ? cell->on_ack : cell->on_refusal;
  sent &= protocol.Act(outcome.action, packet);
  if (outcome.next && (sent || !outcome.once_sent))
    protocol.Enter(*outcome.next, outcome.whole_link);
}
