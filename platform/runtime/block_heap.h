// The allocator behind malloc and operator new. Blocks of up to 16 KiB are cut from larger pieces
// of the pool and kept on a list of their size class once freed; larger ones come from the pool
// itself, and the last few freed of those are kept for the next request of about their size.
//
// Every request from the firmware's pool costs it time for each page, and a task-priority change
// costs a call each way, so the lists are guarded by a flag instead: code that runs while the heap
// is busy (an event's notify function that interrupts it) takes its block from the pool, and gives
// blocks back through a list that only ever grows at its head.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

class BlockHeap {
 public:
  static constexpr size_t kAlignment = 16;
  // Up to kFinestSmall in steps of kAlignment, then eight classes to each doubling.
  static constexpr size_t kFinestSmall = 1024;
  static constexpr size_t kLargestSmall = size_t{16} << 10;
  static constexpr size_t kSmallestSpare = size_t{16} << 10;
  static constexpr size_t kSpareBudget = size_t{10} << 20;

  constexpr BlockHeap() = default;
  BlockHeap(const BlockHeap&) = delete;
  BlockHeap& operator=(const BlockHeap&) = delete;
  // Gives the pieces and the kept blocks back to the pool, with any block still in use.
  ~BlockHeap();

  // Aligned to kAlignment; null when the pool has no room.
  void* Allocate(size_t size);
  // Accepts null.
  void Free(void* block);
  // The first bytes move to a new block; null leaves the old block as it was.
  void* Reallocate(void* block, size_t size);
  // How many bytes the block holds: at least as many as were asked for.
  static size_t SizeOf(const void* block);

 private:
  // The last few large blocks that were freed. Giving pages back costs the firmware far more than
  // drawing into them, and the views' bitmaps come and go in the same few sizes.
  class SpareBlocks {
   public:
    static bool Suits(size_t size) { return size >= kSmallestSpare && size <= kSpareBudget; }
    void* Take(size_t size);
    void Keep(void* block);
    void Release();

   private:
    void* Remove(size_t index);

    void* blocks_[64] = {};  // The oldest first.
    size_t count_ = 0;
    size_t bytes_ = 0;
    std::atomic<bool> busy_ = false;
  };

  // A screen is built of thousands of small objects that come and go, and a round trip through
  // the firmware's pool for each of them costs more than the rest of the work. Small blocks go
  // back to their lists, never to the pool.
  class SmallBlocks {
   public:
    static bool Suits(size_t size) { return size <= kLargestSmall; }
    void* Take(size_t size);
    void Give(void* block);
    void Release();

   private:
    // The room of the class that a request of this size takes, and the class's number.
    static size_t RoomFor(size_t size);
    static size_t ClassOf(size_t room);

    struct FreeBlock {
      FreeBlock* next;
    };
    static constexpr size_t kClasses = kFinestSmall / kAlignment + 4 * 8;
    static_assert(kLargestSmall == kFinestSmall << 4, "four doublings of eight classes each");

    void* Cut(size_t room);
    void KeepRestOfPiece();
    void Push(void* block);
    void TakeBackDeferred();

    FreeBlock* heads_[kClasses] = {};
    uint8_t* pieces_ = nullptr;  // Each begins with a pointer to the one cut before it.
    uint8_t* piece_next_ = nullptr;
    uint8_t* piece_end_ = nullptr;
    std::atomic<bool> busy_ = false;
    // Blocks given back while the heap was busy, for the lists at the next turn.
    std::atomic<FreeBlock*> deferred_ = nullptr;
  };

  SmallBlocks small_;
  SpareBlocks spare_;
};
