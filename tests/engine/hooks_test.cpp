#include "engine/hooks.h"

#include "tests/doubles/hook_table.h"
#include "tests/support/gtest.h"

namespace engine {
namespace {

std::string calls;

void First() { calls += '1'; }
void Default() { calls += 'd'; }
Status SecondFails() {
  calls += '2';
  return Status::DeviceError;
}

TEST(Hooks, OnlyAHookThatIsNotListedRunsTheDefault) {
  test::HookRuns() = {HookRun::Of<HookPostLogo, SecondFails, First>(),
                      HookRun::Of<HookAfterSave>()};
  CallHook(HookPostLogo, Default);
  EXPECT_EQ(calls, "21");
  CallHook(HookAfterSave, Default);
  EXPECT_EQ(calls, "21");
  CallHook(HookBeforeBoot, Default);
  EXPECT_EQ(calls, "21d");
}

bool Changed() { return true; }
bool Unchanged() {
  calls += 'u';
  return false;
}

TEST(Hooks, ThePasswordHookRunsEveryFunctionAndReportsAnyChange) {
  EXPECT_TRUE(CallPostPasswordHook(Changed));
  test::HookRuns() = {HookRun::Of<HookPostPasswordCheck, Changed, Unchanged>()};
  EXPECT_TRUE(CallPostPasswordHook(Unchanged));
  EXPECT_EQ(calls, "u");
  test::HookRuns() = {HookRun::Of<HookPostPasswordCheck>()};
  EXPECT_FALSE(CallPostPasswordHook(Changed));
}

KeyAction Overwrite(KeyRecord& key) {
  key.character = u'x';
  return KeyAction::Escape;
}
KeyAction MapDigit(const KeyRecord& key) {
  return key.character == u'7' ? KeyAction::Digit : KeyAction::Letter;
}

TEST(Hooks, EachFunctionSeesTheCallersKeyAndTheLastOneDecides) {
  const KeyRecord seven{.character = u'7'};
  test::HookRuns() = {HookRun::Of<HookMapKey, Overwrite, MapDigit>()};
  EXPECT_EQ(CallHook(HookMapKey, MapDigit, seven), KeyAction::Digit);
  test::HookRuns() = {HookRun::Of<HookMapKey>()};
  EXPECT_EQ(CallHook(HookMapKey, MapDigit, seven), KeyAction::None);
}

}  // namespace
}  // namespace engine
