// The memory and string functions that the compiler and the C libraries count on.

#include <cstddef>
#include <cstdint>

namespace {

using Word [[gnu::may_alias, gnu::aligned(1)]] = uint64_t;
using Block [[gnu::may_alias, gnu::aligned(1), gnu::vector_size(32)]] = uint64_t;

// Moves as many whole units as there are. Each is read before it is written, so the areas may
// overlap as long as the copy runs away from the overlap.
#define COPY_FORWARD(Unit)                                                                     \
  for (; size >= sizeof(Unit); size -= sizeof(Unit), to += sizeof(Unit), from += sizeof(Unit)) \
  *reinterpret_cast<Unit*>(to) = *reinterpret_cast<const Unit*>(from)

}  // namespace

// Or the optimiser would turn these loops back into calls of the functions they implement.
#pragma clang attribute push([[clang::no_builtin]], apply_to = function)

extern "C" {

void* memmove(void* destination, const void* source, size_t size) {
  auto* to = static_cast<uint8_t*>(destination);
  const auto* from = static_cast<const uint8_t*>(source);
  if (reinterpret_cast<uintptr_t>(to) - reinterpret_cast<uintptr_t>(from) >= size) {
    COPY_FORWARD(Block);
    COPY_FORWARD(Word);
    COPY_FORWARD(uint8_t);
    return destination;
  }
  while (size >= sizeof(Word)) {
    size -= sizeof(Word);
    *reinterpret_cast<Word*>(to + size) = *reinterpret_cast<const Word*>(from + size);
  }
  while (size-- > 0) to[size] = from[size];
  return destination;
}

void* memcpy(void* destination, const void* source, size_t size) {
  return memmove(destination, source, size);
}

void* memset(void* destination, int value, size_t size) {
  auto* to = static_cast<uint8_t*>(destination);
  const uint64_t word = static_cast<uint8_t>(value) * (UINT64_MAX / UINT8_MAX);
  for (; size >= sizeof(Block); size -= sizeof(Block), to += sizeof(Block))
    *reinterpret_cast<Block*>(to) = Block{word, word, word, word};
  while (size-- > 0) *to++ = static_cast<uint8_t>(value);
  return destination;
}

int memcmp(const void* left, const void* right, size_t size) {
  const auto* a = static_cast<const uint8_t*>(left);
  const auto* b = static_cast<const uint8_t*>(right);
  size_t i = 0;
  while (size - i >= sizeof(Word) &&
         *reinterpret_cast<const Word*>(a + i) == *reinterpret_cast<const Word*>(b + i))
    i += sizeof(Word);
  while (i < size && a[i] == b[i]) ++i;
  return i < size ? a[i] - b[i] : 0;
}

void* memchr(const void* data, int value, size_t size) {
  for (const auto* byte = static_cast<const uint8_t*>(data); size > 0; --size, ++byte) {
    if (*byte == static_cast<uint8_t>(value)) return const_cast<uint8_t*>(byte);
  }
  return nullptr;
}

size_t strlen(const char* text) {
  size_t length = 0;
  while (text[length]) ++length;
  return length;
}

// The optimiser turns loops over UCS-2 text into this.
size_t wcslen(const wchar_t* text) {
  size_t length = 0;
  while (text[length]) ++length;
  return length;
}

}  // extern "C"

#pragma clang attribute pop
