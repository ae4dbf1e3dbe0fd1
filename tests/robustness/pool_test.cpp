// Setup, left for the front page and entered again and again, gives back what it took.

#include <sanitizer/allocator_interface.h>

#include "frontend/dialogs/hot_keys.h"
#include "frontend/screens/advanced_frame.h"
#include "tests/machine/machine.h"

namespace {

using SetupPool = Machine;

// The pool that the firmware counts, and the heap, which on the firmware is pool too: here it is
// the process's, with the fake firmware and the test in it.
struct Usage {
  size_t pool_bytes;
  size_t pool_blocks;
  size_t heap_bytes;
};

TEST_F(SetupPool, EnteringAndLeavingFiftyTimesDoesNotGrowThePool) {
  constexpr int kVisits = 50;
  // The first visits fill caches that last: fonts, images, the moved texts of questions.
  constexpr int kWarmUpVisits = 3;
  // For the vectors of the fake firmware and of the test, which grow by doubling. A leak of one
  // string of one question per visit is more than this.
  constexpr size_t kHeapSlack = size_t{32} << 10;
  const auto usage = [this] {
    return Usage{firmware.pool.BytesInUse(), firmware.pool.Blocks(),
                 __sanitizer_get_current_allocated_bytes()};
  };

  BootToSetup();
  Usage warm{};
  for (int visit = 1; visit <= kVisits; ++visit) {
    ASSERT_TRUE(frontend::AdvancedFrame().IsShown()) << "visit " << visit;
    frontend::AskExitToFrontPage();
    Settle();
    ASSERT_TRUE(Shows(u"Quit without saving?")) << "visit " << visit;
    ClickText(u"Ok");
    ASSERT_TRUE(Shows(u"Continue")) << "visit " << visit;
    ClickText(u"Setup");
    // Its rows are built at each visit from the boot options.
    ClickText(u"Boot");
    // The fake firmware's own records, which only grow.
    firmware.runtime.write_log.clear();
    firmware.handles.install_log.clear();
    firmware.display.drawn.clear();
    if (visit == kWarmUpVisits) warm = usage();
  }
  ASSERT_TRUE(frontend::AdvancedFrame().IsShown());
  const Usage last = usage();
  EXPECT_LE(last.pool_bytes, warm.pool_bytes);
  EXPECT_LE(last.pool_blocks, warm.pool_blocks);
  EXPECT_LE(last.heap_bytes, warm.heap_bytes + kHeapSlack);
  std::printf(
      "After %d visits: pool %zu bytes in %zu blocks, heap %zu bytes; after %d: %zu, %zu, "
      "%zu\n",
      kWarmUpVisits, warm.pool_bytes, warm.pool_blocks, warm.heap_bytes, kVisits, last.pool_bytes,
      last.pool_blocks, last.heap_bytes);
}

}  // namespace
