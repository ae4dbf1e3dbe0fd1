// The instructions that reach a page of emulated registers: moves of 32 or 8 bits between a general
// register and memory, as compilers emit them for volatile accesses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace board {

inline constexpr size_t kLongestInstruction = 15;

struct RegisterMove {
  size_t length = 0;  // of the instruction
  int reg = 0;        // 0 is RAX, 15 is R15, in the order of the ModR/M byte
  int bytes = 0;      // 4 or 1
  bool load = false;
  bool zero_extend = false;

  bool operator==(const RegisterMove&) const = default;
};

// Nothing for any other instruction, and for one that runs past the end of `code`.
std::optional<RegisterMove> DecodeRegisterMove(std::span<const uint8_t> code);

}  // namespace board
