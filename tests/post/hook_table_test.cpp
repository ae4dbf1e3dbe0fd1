#include "engine/hooks.h"
#include "platform/protocols/guids.h"
#include "tests/post/post_fixture.h"

namespace post {
namespace {

using engine::HookId;

class HookTableTest : public test::PostTest {};

TEST_F(HookTableTest, EveryHookHasOneRunInOrder) {
  std::vector<uint32_t> ids;
  for (const engine::HookRun& run : engine::HookTable())
    ids.push_back(std::to_underlying(run.id()));
  std::vector<uint32_t> expected;
  for (uint32_t id = std::to_underlying(HookId::PostLogo); id <= 0xFFFF0027; ++id) {
    expected.push_back(id);
  }
  EXPECT_EQ(ids, expected);
}

TEST_F(HookTableTest, SavesAreCounted) {
  constexpr Guid kCountGuid{"81C76078-BFDE-4368-9790-570914C01A65"};
  for (int save = 0; save < 3; ++save) engine::CallHook(engine::HookAfterSave);
  EXPECT_EQ(GetVariableAs<uint32_t>(u"SetUpdateCountVar", kCountGuid).value_or(0), 3);
}

TEST_F(HookTableTest, LoadingValuesPublishesTheKeyStates) {
  for (const auto hook : {engine::HookLoadDefaults, engine::HookLoadPreviousValues}) {
    (void)DeleteVariable(u"SecureVarPresent", kLinkedFormSetGuid);  // Not there the first time.
    engine::CallHook(hook);
    EXPECT_EQ(GetVariable(u"SecureVarPresent", kLinkedFormSetGuid).value_or({}), ByteVector(6));
  }
}

}  // namespace
}  // namespace post
