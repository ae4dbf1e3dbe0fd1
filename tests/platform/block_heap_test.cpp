// The firmware's allocator over the fake pool: alignment, room, reuse, and every byte given back.
#include "platform/runtime/block_heap.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <vector>

#include "tests/firmware/firmware.h"
#include "tests/support/gtest.h"

namespace {

constexpr size_t kKiB = 1024;
constexpr size_t kSizes[] = {0, 1, 17, 1024, 1025, 16 * kKiB, (size_t{10} << 20) + 1};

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
      {0, true, false},    {17, true, false},        {1024, true, false},
      {1025, false, true}, {16 * kKiB, true, false}, {(size_t{10} << 20) + 1, false, true},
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

}  // namespace
