#include "post/flow/post_flow.h"

#include "engine/state.h"
#include "post/post_state.h"
#include "tests/doubles/engine_upcalls.h"
#include "tests/post/post_fixture.h"

namespace post {
namespace {

class PostFlowTest : public test::PostTest {};

// The boot manager, or a boot option, may call again while the first call still runs.
TEST_F(PostFlowTest, ANestedCallOnlyRunsSetup) {
  size_t setup_runs = 0;
  ::test::EngineUpcalls().on_setup = [&] {
    ++setup_runs;
    return Status::Aborted;
  };
  Flow().nesting = 1;
  EXPECT_EQ(RunPostAndBoot(), Status::Aborted);
  EXPECT_EQ(setup_runs, 1);
  EXPECT_EQ(Flow().nesting, 1);

  engine::State().password_access_level = engine::AccessLevel::User;
  EXPECT_EQ(RunPostAndBoot(), Status::Unsupported);
  EXPECT_EQ(setup_runs, 1);
}

}  // namespace
}  // namespace post
