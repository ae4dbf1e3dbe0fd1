// malloc and operator new, over the firmware's pool.

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/debug.h"
#include "platform/firmware.h"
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

void* NewBlock(size_t size) {
  constexpr size_t kOverhead = sizeof(BlockHeader) + kAlignment / 2;
  void* allocation = size <= SIZE_MAX - kOverhead ? AllocatePoolData(size + kOverhead) : nullptr;
  if (!allocation) return nullptr;
  const uintptr_t after_header = reinterpret_cast<uintptr_t>(allocation) + sizeof(BlockHeader);
  void* block = reinterpret_cast<void*>(AlignUp(after_header, kAlignment));
  HeaderOf(block) = {allocation, size};
  return block;
}

void DeleteBlock(void* block) { FreePoolData(HeaderOf(block).allocation); }

// The last few large blocks that were freed. Giving pages back costs the firmware far more than
// drawing into them, and the views' bitmaps come and go in the same few sizes.
class SpareBlocks {
 public:
  static bool Suits(size_t size) { return size >= kSmallest && size <= kBudget; }

  void* Take(size_t size) {
    const TplScope exclusive{efi::Tpl::Notify};
    for (size_t i = count_; i-- > 0;) {
      const size_t room = HeaderOf(blocks_[i]).size;
      if (room >= size && room - size <= size / 4) return Remove(i);
    }
    return nullptr;
  }

  void Keep(void* block) {
    const TplScope exclusive{efi::Tpl::Notify};
    bytes_ += HeaderOf(block).size;
    while (count_ == std::size(blocks_) || bytes_ > kBudget) DeleteBlock(Remove(0));
    blocks_[count_++] = block;
  }

 private:
  static constexpr size_t kSmallest = size_t{16} << 10;
  static constexpr size_t kBudget = size_t{10} << 20;

  void* Remove(size_t index) {
    void* block = blocks_[index];
    std::copy(blocks_ + index + 1, blocks_ + count_, blocks_ + index);
    --count_;
    bytes_ -= HeaderOf(block).size;
    return block;
  }

  void* blocks_[64] = {};  // The oldest first.
  size_t count_ = 0;
  size_t bytes_ = 0;
};

// The heap's own free list, which nothing may reach but the allocator.
constinit SpareBlocks spare_blocks;

// Blocks of up to kLargest bytes, cut from larger pieces of the pool and, once freed, kept on a
// list of their size class for the next request of that class. A screen is built of thousands of
// small objects that come and go, and a round trip through the firmware's pool for each of them
// costs more than the rest of the work. Small blocks go back to their lists, never to the pool.
class SmallBlocks {
 public:
  static bool Suits(size_t size) { return size <= kLargest; }

  void* Take(size_t size) {
    const size_t room = AlignUp(std::max<size_t>(size, 1), kAlignment);
    const TplScope exclusive{efi::Tpl::Notify};
    FreeBlock*& head = ListOf(room);
    if (FreeBlock* block = head) {
      head = block->next;
      return block;
    }
    return Cut(room);
  }

  void Give(void* block) {
    const TplScope exclusive{efi::Tpl::Notify};
    FreeBlock*& head = ListOf(HeaderOf(block).size);
    head = new (block) FreeBlock{head};
  }

 private:
  struct FreeBlock {
    FreeBlock* next;
  };

  static constexpr size_t kLargest = 1024;
  static constexpr size_t kPieceSize = size_t{64} << 10;
  static_assert(sizeof(BlockHeader) % kAlignment == 0, "blocks cut in a row stay aligned");

  FreeBlock*& ListOf(size_t room) { return heads_[room / kAlignment - 1]; }

  // The rest of the current piece is lost when a block does not fit it: less than a block.
  void* Cut(size_t room) {
    const size_t needed = sizeof(BlockHeader) + room;
    if (static_cast<size_t>(piece_end_ - piece_next_) < needed) {
      auto* piece = static_cast<uint8_t*>(AllocatePoolData(kPieceSize));
      if (!piece) return NewBlock(room);
      piece_next_ =
          reinterpret_cast<uint8_t*>(AlignUp(reinterpret_cast<uintptr_t>(piece), kAlignment));
      piece_end_ = piece + kPieceSize;
    }
    void* block = piece_next_ + sizeof(BlockHeader);
    piece_next_ += needed;
    HeaderOf(block) = {nullptr, room};
    return block;
  }

  FreeBlock* heads_[kLargest / kAlignment] = {};
  uint8_t* piece_next_ = nullptr;
  uint8_t* piece_end_ = nullptr;
};

// The small blocks' lists and the piece they are cut from, which nothing may reach but the
// allocator.
constinit SmallBlocks small_blocks;

}  // namespace

extern "C" {

void* malloc(size_t size) {
  if (SmallBlocks::Suits(size)) return small_blocks.Take(size);
  void* spare = SpareBlocks::Suits(size) ? spare_blocks.Take(size) : nullptr;
  return spare ? spare : NewBlock(size);
}

void free(void* block) {
  if (!block) return;
  const size_t size = HeaderOf(block).size;
  if (SmallBlocks::Suits(size))
    small_blocks.Give(block);
  else if (SpareBlocks::Suits(size))
    spare_blocks.Keep(block);
  else
    DeleteBlock(block);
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
