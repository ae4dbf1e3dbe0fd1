// malloc and operator new, over the firmware's pool.

#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/debug.h"
#include "platform/runtime/block_heap.h"

namespace {

// The heap's lists and pieces, which nothing may reach but the allocator's entries below.
constinit BlockHeap heap;

}  // namespace

extern "C" {

void* malloc(size_t size) { return heap.Allocate(size); }

void free(void* block) { heap.Free(block); }

[[clang::no_builtin]] void* calloc(size_t count, size_t size) {
  void* block = __builtin_mul_overflow(count, size, &size) ? nullptr : malloc(size);
  return block ? std::memset(block, 0, size) : nullptr;
}

void* realloc(void* block, size_t size) { return heap.Reallocate(block, size); }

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
