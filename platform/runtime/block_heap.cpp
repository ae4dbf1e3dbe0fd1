#include "platform/runtime/block_heap.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <new>

#include "platform/firmware.h"
#include "platform/pool.h"

namespace {

constexpr size_t kAlignment = BlockHeap::kAlignment;
constexpr size_t kPieceSize = size_t{64} << 10;

// Stands right before each block.
struct BlockHeader {
  void* allocation;  // Null for a block cut from a piece.
  size_t size;
};
static_assert(sizeof(BlockHeader) % kAlignment == 0, "blocks cut in a row stay aligned");

BlockHeader& HeaderOf(void* block) { return static_cast<BlockHeader*>(block)[-1]; }

// The pool aligns to 8 bytes, the language promises 16.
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

}  // namespace

void* BlockHeap::SpareBlocks::Take(size_t size) {
  const TplScope exclusive{efi::Tpl::Notify};
  for (size_t i = count_; i-- > 0;) {
    const size_t room = HeaderOf(blocks_[i]).size;
    if (room >= size && room - size <= size / 4) return Remove(i);
  }
  return nullptr;
}

void BlockHeap::SpareBlocks::Keep(void* block) {
  const TplScope exclusive{efi::Tpl::Notify};
  bytes_ += HeaderOf(block).size;
  while (count_ == std::size(blocks_) || bytes_ > kSpareBudget) DeleteBlock(Remove(0));
  blocks_[count_++] = block;
}

void BlockHeap::SpareBlocks::Release() {
  while (count_ > 0) DeleteBlock(Remove(0));
}

void* BlockHeap::SpareBlocks::Remove(size_t index) {
  void* block = blocks_[index];
  std::copy(blocks_ + index + 1, blocks_ + count_, blocks_ + index);
  --count_;
  bytes_ -= HeaderOf(block).size;
  return block;
}

void* BlockHeap::SmallBlocks::Take(size_t size) {
  const size_t room = AlignUp(std::max<size_t>(size, 1), kAlignment);
  const TplScope exclusive{efi::Tpl::Notify};
  FreeBlock*& head = ListOf(room);
  if (FreeBlock* block = head) {
    head = block->next;
    return block;
  }
  return Cut(room);
}

void BlockHeap::SmallBlocks::Give(void* block) {
  const TplScope exclusive{efi::Tpl::Notify};
  FreeBlock*& head = ListOf(HeaderOf(block).size);
  head = new (block) FreeBlock{head};
}

// The rest of the current piece is lost when a block does not fit it: less than a block.
void* BlockHeap::SmallBlocks::Cut(size_t room) {
  const size_t needed = sizeof(BlockHeader) + room;
  if (static_cast<size_t>(piece_end_ - piece_next_) < needed) {
    auto* piece = static_cast<uint8_t*>(AllocatePoolData(kPieceSize));
    if (!piece) return NewBlock(room);
    std::memcpy(piece, &pieces_, sizeof pieces_);
    pieces_ = piece;
    piece_next_ = reinterpret_cast<uint8_t*>(
        AlignUp(reinterpret_cast<uintptr_t>(piece + sizeof pieces_), kAlignment));
    piece_end_ = piece + kPieceSize;
  }
  void* block = piece_next_ + sizeof(BlockHeader);
  piece_next_ += needed;
  HeaderOf(block) = {nullptr, room};
  return block;
}

// A block that a small request took from the pool itself, when no piece could be had, stays.
void BlockHeap::SmallBlocks::Release() {
  while (uint8_t* piece = pieces_) {
    std::memcpy(&pieces_, piece, sizeof pieces_);
    FreePoolData(piece);
  }
  std::fill(std::begin(heads_), std::end(heads_), nullptr);
  piece_next_ = piece_end_ = nullptr;
}

BlockHeap::~BlockHeap() {
  small_.Release();
  spare_.Release();
}

void* BlockHeap::Allocate(size_t size) {
  if (SmallBlocks::Suits(size)) return small_.Take(size);
  void* spare = SpareBlocks::Suits(size) ? spare_.Take(size) : nullptr;
  return spare ? spare : NewBlock(size);
}

void BlockHeap::Free(void* block) {
  if (!block) return;
  const size_t size = HeaderOf(block).size;
  if (SmallBlocks::Suits(size))
    small_.Give(block);
  else if (SpareBlocks::Suits(size))
    spare_.Keep(block);
  else
    DeleteBlock(block);
}

void* BlockHeap::Reallocate(void* block, size_t size) {
  void* moved = Allocate(size);
  if (moved && block) {
    std::memcpy(moved, block, std::min(size, SizeOf(block)));
    Free(block);
  }
  return moved;
}

size_t BlockHeap::SizeOf(const void* block) {
  return static_cast<const BlockHeader*>(block)[-1].size;
}
