// The firmware's allocator over the fake pool: alignment, room, reuse, and every byte given back.
#include "platform/runtime/block_heap.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <utility>
#include <vector>

#include "platform/firmware.h"
#include "tests/firmware/firmware.h"
#include "tests/support/gtest.h"

namespace {

constexpr size_t kKiB = 1024;
constexpr size_t kSizes[] = {0,    1,    17,        1024,          1025,
                             3000, 9000, 16 * kKiB, 16 * kKiB + 1, (size_t{10} << 20) + 1};

class BlockHeapTest : public testing::Test {
 protected:
  fake::Firmware& firmware = fake::Firmware::Get();
  const size_t bytes_before = firmware.pool.BytesInUse();
  const size_t blocks_before = firmware.pool.Blocks();
};

// Fills a block with a pattern of its own, so that a block laid over another shows.
void Fill(void* block, size_t size, uint8_t seed) {
  auto* bytes = static_cast<uint8_t*>(block);
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(seed + i * 7);
}
bool Holds(const void* block, size_t size, uint8_t seed) {
  const auto* bytes = static_cast<const uint8_t*>(block);
  for (size_t i = 0; i < size; ++i)
    if (bytes[i] != static_cast<uint8_t>(seed + i * 7)) return false;
  return true;
}

TEST_F(BlockHeapTest, EachSizeGetsAnAlignedBlockOfItsOwn) {
  {
    BlockHeap heap;
    std::vector<void*> blocks;
    for (const size_t size : kSizes) {
      void* block = heap.Allocate(size);
      ASSERT_NE(block, nullptr) << size;
      EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % BlockHeap::kAlignment, 0) << size;
      EXPECT_GE(BlockHeap::SizeOf(block), std::max<size_t>(size, 1)) << size;
      Fill(block, size, static_cast<uint8_t>(blocks.size()));
      blocks.push_back(block);
    }
    for (size_t i = 0; i < blocks.size(); ++i)
      EXPECT_TRUE(Holds(blocks[i], kSizes[i], static_cast<uint8_t>(i))) << kSizes[i];
    for (void* block : blocks) heap.Free(block);
    heap.Free(nullptr);
  }
  EXPECT_EQ(firmware.pool.BytesInUse(), bytes_before);
  EXPECT_EQ(firmware.pool.Blocks(), blocks_before);
}

// Small blocks come back from their list, kept large ones from the spares, and a block beyond the
// spares' budget goes straight back to the pool.
TEST_F(BlockHeapTest, FreedBlocksAreReusedByTheirKind) {
  BlockHeap heap;
  const struct {
    size_t size;
    bool reused;
    bool back_to_pool;
  } cases[] = {
      {0, true, false},
      {17, true, false},
      {1024, true, false},
      {1025, true, false},
      {9000, true, false},
      {16 * kKiB, true, false},
      {16 * kKiB + 1, true, false},
      {(size_t{10} << 20) + 1, false, true},
  };
  for (const auto& c : cases) {
    void* first = heap.Allocate(c.size);
    ASSERT_NE(first, nullptr) << c.size;
    const size_t blocks = firmware.pool.Blocks();
    heap.Free(first);
    EXPECT_EQ(firmware.pool.Blocks() < blocks, c.back_to_pool) << c.size;
    void* second = heap.Allocate(c.size);
    if (c.reused) EXPECT_EQ(second, first) << c.size;
    heap.Free(second);
  }
}

TEST_F(BlockHeapTest, ReallocationKeepsTheBytesAcrossTheSmallAndLargeSides) {
  {
    BlockHeap heap;
    const size_t steps[] = {17, 1024, 1025, 16 * kKiB, 100, 0, 2 * kKiB, 1};
    size_t size = 1;
    void* block = heap.Reallocate(nullptr, size);
    Fill(block, size, 3);
    for (const size_t next : steps) {
      void* moved = heap.Reallocate(block, next);
      ASSERT_NE(moved, nullptr) << next;
      const size_t kept = std::min(size, next);
      EXPECT_TRUE(Holds(moved, kept, 3)) << size << " to " << next;
      Fill(moved, next, 3);
      block = moved;
      size = next;
    }
    heap.Free(block);
  }
  EXPECT_EQ(firmware.pool.BytesInUse(), bytes_before);
}

TEST_F(BlockHeapTest, FreesInAnyOrderGiveEveryByteBack) {
  std::vector<size_t> order(std::size(kSizes) * 3);
  std::iota(order.begin(), order.end(), 0);
  const std::vector<std::vector<size_t>> orders = {
      order,
      {order.rbegin(), order.rend()},
      [&] {
        std::vector<size_t> interleaved;
        for (size_t i = 0; i < order.size(); i += 2) interleaved.push_back(i);
        for (size_t i = 1; i < order.size(); i += 2) interleaved.push_back(i);
        return interleaved;
      }(),
  };
  for (const std::vector<size_t>& frees : orders) {
    {
      BlockHeap heap;
      std::vector<void*> blocks;
      for (size_t i = 0; i < order.size(); ++i) {
        const size_t size = kSizes[i % std::size(kSizes)];
        blocks.push_back(heap.Allocate(size));
        Fill(blocks.back(), size, static_cast<uint8_t>(i));
      }
      for (const size_t i : frees) {
        EXPECT_TRUE(Holds(blocks[i], kSizes[i % std::size(kSizes)], static_cast<uint8_t>(i))) << i;
        heap.Free(blocks[i]);
      }
      // What was freed is handed out again before the pool is asked.
      for (size_t i = 0; i < std::size(kSizes) - 1; ++i) heap.Free(heap.Allocate(kSizes[i]));
    }
    EXPECT_EQ(firmware.pool.BytesInUse(), bytes_before);
    EXPECT_EQ(firmware.pool.Blocks(), blocks_before);
  }
}

// Each size class takes requests up to its room and gives them little more than they asked for.
TEST_F(BlockHeapTest, SmallRequestsTakeAClassOfAboutTheirSize) {
  BlockHeap heap;
  for (size_t size = 1; size <= BlockHeap::kLargestSmall; size += size < 2 * kKiB ? 1 : 7) {
    void* block = heap.Allocate(size);
    ASSERT_NE(block, nullptr) << size;
    const size_t room = BlockHeap::SizeOf(block);
    EXPECT_GE(room, size);
    EXPECT_LE(room, std::max(size + BlockHeap::kAlignment - 1, size + size / 8)) << size;
    heap.Free(block);
    // The same class serves the next request of that size.
    void* again = heap.Allocate(size);
    EXPECT_EQ(again, block) << size;
    heap.Free(again);
  }
}

// An event's notify function may run in the middle of an allocation, while the heap waits for a
// new piece from the pool, and allocate and free blocks of its own there.
TEST_F(BlockHeapTest, ANotifyThatInterruptsTheHeapGetsBlocksOfItsOwn) {
  static BlockHeap* heap;
  static std::vector<void*>* kept;
  static std::vector<void*>* gifts;
  static int interruptions;
  static decltype(efi::BootServices::AllocatePool) original;
  {
    BlockHeap own;
    std::vector<void*> notify_blocks;
    // Blocks cut before, which the notifies free while the heap is busy.
    std::vector<void*> given;
    for (int i = 0; i < 20; ++i) given.push_back(own.Allocate(40));
    const std::vector<void*> given_before = given;
    heap = &own;
    kept = &notify_blocks;
    gifts = &given;
    interruptions = 0;
    original = std::exchange(
        BootServices().AllocatePool, +[](efi::MemoryType type, size_t size, void** buffer) {
          if (interruptions < 20) {
            ++interruptions;
            // As a notify would: take some, give some back at once.
            for (const size_t wanted : {size_t{24}, size_t{3000}, 16 * kKiB + 1}) {
              void* block = heap->Allocate(wanted);
              Fill(block, wanted, static_cast<uint8_t>(wanted));
              kept->push_back(block);
            }
            heap->Free(heap->Allocate(40));
            heap->Free(gifts->back());
            gifts->pop_back();
            heap->Free(kept->back());
            kept->pop_back();
          }
          return original(type, size, buffer);
        });
    std::vector<void*> blocks;
    for (size_t i = 0; i < 400; ++i) {
      const size_t size = 24 + i % 7 * 500;
      blocks.push_back(own.Allocate(size));
      ASSERT_NE(blocks.back(), nullptr);
      Fill(blocks.back(), size, static_cast<uint8_t>(i));
    }
    BootServices().AllocatePool = original;
    EXPECT_EQ(interruptions, 20);
    for (size_t i = 0; i < blocks.size(); ++i)
      EXPECT_TRUE(Holds(blocks[i], 24 + i % 7 * 500, static_cast<uint8_t>(i))) << i;
    for (void* block : notify_blocks) {
      const size_t size = BlockHeap::SizeOf(block) >= 3000 ? 3000 : 24;
      EXPECT_TRUE(Holds(block, size, static_cast<uint8_t>(size)));
    }
    // What the notifies gave back while the heap was busy serves the next requests.
    for (void* block : blocks) own.Free(block);
    for (void* block : notify_blocks) own.Free(block);
    const size_t pool_blocks = firmware.pool.Blocks();
    std::vector<void*> again;
    for (int i = 0; i < 40; ++i) again.push_back(own.Allocate(40));
    EXPECT_EQ(firmware.pool.Blocks(), pool_blocks);
    for (void* block : given_before) EXPECT_NE(std::ranges::find(again, block), again.end());
    for (void* block : again) own.Free(block);
  }
  EXPECT_EQ(firmware.pool.BytesInUse(), bytes_before);
  EXPECT_EQ(firmware.pool.Blocks(), blocks_before);
}

}  // namespace
