// Entering setup over the engine, and what is kept of the values at its start.

#include <algorithm>

#include "engine/forms/model.h"
#include "engine/variables/variable_cache.h"
#include "frontend/state.h"
#include "tests/frontend/setup_fixture.h"
#include "toolkit/core/desktop.h"

namespace {

using SetupStart = SetupTest;

TEST_F(SetupStart, WhenTheFormsCannotBeReadTheRunEndsAndTheMachineBoots) {
  PowerOn();
  firmware.faults.Fail("RegisterPackageNotify", Status::DeviceError);
  firmware.keyboard.Press(Key::Delete);
  ASSERT_TRUE(RunUntil([this] { return !booted.empty(); }, Seconds(30)))
      << firmware.debug_log << firmware.console.Dump();
  EXPECT_FALSE(toolkit::IsDesktopOpen());
  EXPECT_FALSE(frontend::State().engine_started);
  EXPECT_EQ(booted.front(), disk->Path());
}

TEST_F(SetupStart, TheStartValuesAreFoundByNameWhenTheVariablesAreListedAnew) {
  BootToSetup();
  const auto& records = engine::Forms().variables;
  const auto setup_record = std::ranges::find_if(records, [](const engine::VariableRecord& record) {
    return record.name == SetupVariable::kName && record.guid == SetupVariable::kGuid;
  });
  ASSERT_NE(setup_record, records.end());
  const std::optional<size_t> setup = setup_record - records.begin();
  const ByteVector at_start = engine::VariableCache()[*setup];
  ASSERT_EQ(frontend::SetupStartValues()[*setup], at_start);

  // A later run lists a variable ahead of the others, and another that is new.
  auto& variables = engine::Forms().variables;
  engine::VariableRecord added = variables.front();
  added.name = u"AddedLater";
  variables.insert(variables.begin(), added);
  engine::VariableArray& cache = engine::VariableCache();
  cache.insert(cache.begin(), ByteVector{7, 7});
  cache[*setup + 1][0] ^= 0xFF;
  frontend::CaptureSetupStartValues();

  const engine::VariableArray& start = frontend::SetupStartValues();
  EXPECT_EQ(start[0], (ByteVector{7, 7}));
  EXPECT_EQ(start[*setup + 1], at_start);
}

}  // namespace
