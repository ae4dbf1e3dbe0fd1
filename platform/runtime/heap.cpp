// malloc and operator new, over the firmware's pool.

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/debug.h"
#include "platform/pool.h"

namespace {

// The pool aligns to 8 bytes, the language promises 16.
constexpr size_t kAlignment = 16;

// Stands right before each block.
struct BlockHeader {
  void* allocation;
  size_t size;
};

BlockHeader& HeaderOf(void* block) { return static_cast<BlockHeader*>(block)[-1]; }

}  // namespace

extern "C" {

void* malloc(size_t size) {
  constexpr size_t kOverhead = sizeof(BlockHeader) + kAlignment / 2;
  void* allocation = size <= SIZE_MAX - kOverhead ? AllocatePoolData(size + kOverhead) : nullptr;
  if (!allocation) return nullptr;
  const uintptr_t after_header = reinterpret_cast<uintptr_t>(allocation) + sizeof(BlockHeader);
  void* block = reinterpret_cast<void*>(AlignUp(after_header, kAlignment));
  HeaderOf(block) = {allocation, size};
  return block;
}

void free(void* block) {
  if (block) FreePoolData(HeaderOf(block).allocation);
}

[[clang::no_builtin]] void* calloc(size_t count, size_t size) {
  void* block = __builtin_mul_overflow(count, size, &size) ? nullptr : malloc(size);
  return block ? std::memset(block, 0, size) : nullptr;
}

void* realloc(void* block, size_t size) {
  void* moved = malloc(size);
  if (moved && block) {
    std::memcpy(moved, block, std::min(size, HeaderOf(block).size));
    free(block);
  }
  return moved;
}

}  // extern "C"

const std::nothrow_t std::nothrow{};

void* operator new(size_t size) {
  void* block = malloc(size);
  if (!block) Panic("out of memory");
  return block;
}

void* operator new[](size_t size) { return operator new(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept { return malloc(size); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return malloc(size); }
void operator delete(void* block) noexcept { free(block); }
void operator delete[](void* block) noexcept { free(block); }
void operator delete(void* block, size_t) noexcept { free(block); }
void operator delete[](void* block, size_t) noexcept { free(block); }
