#include "board/qemu/register_move.h"

namespace board {
namespace {

constexpr uint8_t kRexW = 0x08;
constexpr uint8_t kRexR = 0x04;

}  // namespace

std::optional<RegisterMove> DecodeRegisterMove(std::span<const uint8_t> code) {
  size_t at = 0;
  const auto next = [&]() -> std::optional<uint8_t> {
    if (at >= code.size()) return std::nullopt;
    return code[at++];
  };
  const auto skip = [&](size_t count) {
    at += count;
    return at <= code.size();
  };

  uint8_t rex = 0;
  auto opcode = next();
  if (opcode && (*opcode & 0xF0) == 0x40) {
    rex = *opcode;
    opcode = next();
  }
  if (!opcode) return std::nullopt;
  RegisterMove move;
  switch (*opcode) {
    case 0x8B: move = {.bytes = 4, .load = true, .zero_extend = true}; break;
    case 0x89: move = {.bytes = 4}; break;
    case 0x8A: move = {.bytes = 1, .load = true}; break;
    case 0x88: move = {.bytes = 1}; break;
    case 0x0F:
      if (next() != 0xB6) return std::nullopt;
      move = {.bytes = 1, .load = true, .zero_extend = true};
      break;
    default: return std::nullopt;
  }
  if (rex & kRexW) return std::nullopt;  // 64-bit moves do not reach 32-bit registers
  const auto modrm = next();
  if (!modrm) return std::nullopt;
  const int mod = *modrm >> 6;
  const int rm = *modrm & 7;
  move.reg = ((*modrm >> 3) & 7) | ((rex & kRexR) ? 8 : 0);
  if (mod == 3) return std::nullopt;
  // Without a prefix, the byte registers 4 to 7 are AH, CH, DH and BH.
  if (move.bytes == 1 && !move.zero_extend && !rex && move.reg >= 4) return std::nullopt;
  if (rm == 4) {
    const auto sib = next();
    if (!sib) return std::nullopt;
    if ((*sib & 7) == 5 && mod == 0 && !skip(4)) return std::nullopt;
  }
  if (mod == 0 && rm == 5 && !skip(4)) return std::nullopt;
  if (mod == 1 && !skip(1)) return std::nullopt;
  if (mod == 2 && !skip(4)) return std::nullopt;
  move.length = at;
  return move;
}

}  // namespace board
