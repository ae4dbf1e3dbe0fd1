#include "platform/runtime/block_heap.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <iterator>
#include <new>

#include "platform/base.h"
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

// Holds a heap's flag for one operation. Claimed means the heap was not busy: nothing else is in
// the middle of changing it, and nothing that interrupts this will touch it.
class Claim {
 public:
  explicit Claim(std::atomic<bool>& busy)
      : busy_(busy), claimed_(!busy.exchange(true, std::memory_order_acquire)) {}
  Claim(const Claim&) = delete;
  Claim& operator=(const Claim&) = delete;
  ~Claim() {
    if (claimed_) busy_.store(false, std::memory_order_release);
  }
  explicit operator bool() const { return claimed_; }

 private:
  std::atomic<bool>& busy_;
  const bool claimed_;
};

}  // namespace

void* BlockHeap::SpareBlocks::Take(size_t size) {
  const Claim claim{busy_};
  if (!claim) return nullptr;
  for (size_t i = count_; i-- > 0;) {
    const size_t room = HeaderOf(blocks_[i]).size;
    if (room >= size && room - size <= size / 4) return Remove(i);
  }
  return nullptr;
}

void BlockHeap::SpareBlocks::Keep(void* block) {
  const Claim claim{busy_};
  if (!claim) return DeleteBlock(block);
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

size_t BlockHeap::SmallBlocks::RoomFor(size_t size) {
  if (size <= kFinestSmall) return AlignUp(std::max<size_t>(size, 1), kAlignment);
  const int doubling = std::bit_width(size - 1) - 1;  // 2^doubling < size <= 2^(doubling + 1)
  return AlignUp(size, size_t{1} << (doubling - 3));
}

size_t BlockHeap::SmallBlocks::ClassOf(size_t room) {
  if (room <= kFinestSmall) return room / kAlignment - 1;
  const int doubling = std::bit_width(room - 1) - 1;
  const size_t step = size_t{1} << (doubling - 3);
  const size_t within = (room - (size_t{1} << doubling)) / step - 1;
  return kFinestSmall / kAlignment + (doubling - std::bit_width(kFinestSmall) + 1) * 8 + within;
}

void* BlockHeap::SmallBlocks::Take(size_t size) {
  const size_t room = RoomFor(size);
  const Claim claim{busy_};
  // Interrupting the heap: the pool's own block serves.
  if (!claim) return NewBlock(room);
  TakeBackDeferred();
  FreeBlock*& head = heads_[ClassOf(room)];
  if (FreeBlock* block = head) {
    head = block->next;
    return block;
  }
  return Cut(room);
}

void BlockHeap::SmallBlocks::Give(void* block) {
  // A block that came from the pool itself, as one does while the heap is busy, goes back there.
  if (HeaderOf(block).allocation) return DeleteBlock(block);
  const Claim claim{busy_};
  if (!claim) {
    auto* given = new (block) FreeBlock{deferred_.load(std::memory_order_relaxed)};
    while (!deferred_.compare_exchange_weak(given->next, given, std::memory_order_release,
                                            std::memory_order_relaxed)) {
    }
    return;
  }
  TakeBackDeferred();
  Push(block);
}

void BlockHeap::SmallBlocks::Push(void* block) {
  FreeBlock*& head = heads_[ClassOf(HeaderOf(block).size)];
  head = new (block) FreeBlock{head};
}

void BlockHeap::SmallBlocks::TakeBackDeferred() {
  if (!deferred_.load(std::memory_order_relaxed)) return;
  FreeBlock* block = deferred_.exchange(nullptr, std::memory_order_acquire);
  while (block) {
    FreeBlock* next = block->next;
    Push(block);
    block = next;
  }
}

// When a block does not fit the rest of the current piece, the rest becomes a free block of the
// largest class that it holds.
void* BlockHeap::SmallBlocks::Cut(size_t room) {
  const size_t needed = sizeof(BlockHeader) + room;
  if (static_cast<size_t>(piece_end_ - piece_next_) < needed) {
    auto* piece = static_cast<uint8_t*>(AllocatePoolData(kPieceSize));
    if (!piece) return NewBlock(room);
    KeepRestOfPiece();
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

void BlockHeap::SmallBlocks::KeepRestOfPiece() {
  const size_t rest = static_cast<size_t>(piece_end_ - piece_next_);
  if (rest < sizeof(BlockHeader) + kAlignment) return;
  size_t room = rest - sizeof(BlockHeader);
  // The class rooms lie on a grid of kAlignment up to kFinestSmall, then of an eighth of the
  // doubling that they lie in.
  if (room > kFinestSmall) room &= ~((size_t{1} << (std::bit_width(room) - 4)) - 1);
  room = room / kAlignment * kAlignment;
  void* block = piece_next_ + sizeof(BlockHeader);
  piece_next_ = piece_end_;
  HeaderOf(block) = {nullptr, room};
  Push(block);
}

void BlockHeap::SmallBlocks::Release() {
  deferred_ = nullptr;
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
