// The instructions that the memory controller's register window carries out in place of the page.
#include "board/qemu/register_move.h"

#include <vector>

#include "tests/support/gtest.h"

namespace board {
namespace {

// An empty `move` means that the decoder must refuse the code.
struct Case {
  const char* name;
  std::vector<uint8_t> code;
  std::optional<RegisterMove> move;
};

// `length` counts the whole instruction, prefix and displacement included. A 32-bit load clears
// the upper half of its 64-bit register, hence `zero_extend` for plain mov eax, whereas mov cl
// leaves the other bits alone.
RegisterMove Load(size_t length, int reg, int bytes, bool zero_extend) {
  return {length, reg, bytes, true, zero_extend};
}
RegisterMove Store(size_t length, int reg, int bytes) { return {length, reg, bytes, false, false}; }

// Take 44 8B 80 and four displacement bytes: 1 + 1 + 1 + 4 gives length 7, and the 44 prefix
// raises register 0 to 8. The prefix also decides between sil and ah: with 40, byte register 6 is
// sil, but without a prefix number 4 means ah, the second byte of rax, and is refused.
TEST(RegisterMove, DecodesTheMovesAndRefusesAllElse) {
  // Each is followed by a byte that belongs to the next instruction.
  const Case cases[] = {
      {"mov eax, [rdx]", {0x8B, 0x02, 0x90}, Load(2, 0, 4, true)},
      {"mov [rax+4], ecx", {0x89, 0x48, 0x04, 0x90}, Store(3, 1, 4)},
      {"mov r8d, [rax+0x1000]",
       {0x44, 0x8B, 0x80, 0x00, 0x10, 0x00, 0x00, 0x90},
       Load(7, 8, 4, true)},
      {"mov cl, [rsp]", {0x8A, 0x0C, 0x24, 0x90}, Load(3, 1, 1, false)},
      {"mov [rip+disp32], bl", {0x88, 0x1D, 1, 2, 3, 4, 0x90}, Store(6, 3, 1)},
      {"movzx eax, byte [disp32]", {0x0F, 0xB6, 0x04, 0x25, 1, 2, 3, 4, 0x90}, Load(8, 0, 1, true)},
      {"movzx edi, byte [rbx+8]", {0x0F, 0xB6, 0x7B, 0x08, 0x90}, Load(4, 7, 1, true)},
      {"mov [rax], sil", {0x40, 0x88, 0x30, 0x90}, Store(3, 6, 1)},
      {"mov [rbp+rcx*4+8], r15d", {0x44, 0x89, 0x7C, 0x8D, 0x08, 0x90}, Store(5, 15, 4)},
      {"mov rax, [rdx]: 64 bits", {0x48, 0x8B, 0x02}, std::nullopt},
      {"mov eax, edx: no memory", {0x8B, 0xC2}, std::nullopt},
      {"mov [rax], ah", {0x88, 0x20}, std::nullopt},
      {"movzx eax, word [rdx]", {0x0F, 0xB7, 0x02}, std::nullopt},
      {"mov dword [rax], imm32", {0xC7, 0x00, 1, 2, 3, 4}, std::nullopt},
      {"cut before the ModR/M byte", {0x8B}, std::nullopt},
      {"cut in the displacement", {0x8B, 0x80, 0x00, 0x10}, std::nullopt},
      {"cut before the SIB byte", {0x8A, 0x0C}, std::nullopt},
      {"nothing", {}, std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<RegisterMove> move = DecodeRegisterMove(c.code);
    // Compared by presence first, so that a wrong refusal is reported by name and the values are
    // read only if both exist.
    EXPECT_EQ(move.has_value(), c.move.has_value()) << c.name;
    if (move && c.move) EXPECT_EQ(*move, *c.move) << c.name;
  }
}

}  // namespace
}  // namespace board
