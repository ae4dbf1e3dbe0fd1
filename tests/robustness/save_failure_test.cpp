// A save whose variable writes fail, one at a time: the save is refused, setup stays with the
// edits, and the stored boot order still names every option.

#include <algorithm>

#include "engine/state.h"
#include "platform/byte_reader.h"
#include "platform/contains.h"
#include "platform/variable.h"
#include "tests/frontend/setup_fixture.h"
#include "tests/robustness/child_run.h"

namespace {

class SaveFailure : public SetupTest {
 protected:
  // An edit of a setup question, and a boot order that changes, so that a save writes both.
  void BootAndEdit() {
    BootToSetup();
    ClickText(u"Advanced");
    ClickText(u"CPU Configuration");
    FocusRow(u"Virtualization");
    Press(u'-');
    ClickText(u"Boot");
    FocusRow(u"Boot Option #1");
    Press(u'+');
    ASSERT_EQ(ValueOf(u"Boot Option #1"), u"UEFI: USB Drive (64MB)");
    ClickText(u"Exit");
  }

  void Save(StringView item) {
    ClickText(item);
    ClickText(u"Ok");
  }

  // Every boot option that is stored, in the stored order.
  testing::AssertionResult BootOrderNamesEveryOption() const {
    const auto order = GetVariable(u"BootOrder", efi::kGlobalVariableGuid);
    if (!order) return testing::AssertionFailure() << "no BootOrder";
    const std::vector<uint16_t> numbers = ReadArray<uint16_t>(*order);
    size_t options = 0;
    for (const fake::Variable& variable : firmware.runtime.variables) {
      const StringView name = variable.name;
      if (variable.vendor != efi::kGlobalVariableGuid || name.size() != 8 ||
          !name.starts_with(u"Boot") ||
          !std::ranges::all_of(name.substr(4), [](char16_t c) { return std::isxdigit(c); }))
        continue;
      ++options;
      const auto number =
          static_cast<uint16_t>(std::stoul(fake::ToUtf8(name.substr(4)), nullptr, 16));
      if (!Contains(numbers, number))
        return testing::AssertionFailure() << fake::ToUtf8(name) << " is not in BootOrder";
    }
    if (options == 0) return testing::AssertionFailure() << "no boot options";
    return testing::AssertionSuccess();
  }
};

TEST_F(SaveFailure, EachFailedWriteIsRefusedAndTheBootOrderKeepsEveryOption) {
  // How many writes a save makes. The last is the count of saves, which a hook keeps once the
  // values are stored: it is none of the user's values, and its failure refuses nothing.
  test::ChildResult writes;
  const auto count_writes = [this](test::ChildResult& result) {
    BootAndEdit();
    const size_t before = firmware.faults.Calls("SetVariable");
    Save(u"Save Changes");
    ASSERT_TRUE(engine::State().values_saved);
    result.number = firmware.faults.Calls("SetVariable") - before;
    EXPECT_EQ(firmware.runtime.write_log.back(), u"SetUpdateCountVar");
  };
  ASSERT_TRUE(test::RunInChild(count_writes, writes));
  ASSERT_GE(writes.number, 10u);
  const size_t save_count = writes.number - 1;

  for (const StringView item : {u"Save Changes", u"Save Changes & Exit"}) {
    for (size_t write = 0; write < writes.number; ++write) {
      SCOPED_TRACE(testing::Message() << fake::ToUtf8(item) << ", write " << write + 1 << " of "
                                      << writes.number << " fails");
      const auto fail_and_try_again = [&](test::ChildResult&) {
        BootAndEdit();
        firmware.faults.Fail("SetVariable", Status::DeviceError, write, 1);
        Save(item);
        if (write == save_count) {
          EXPECT_TRUE(WasReset() || engine::State().values_saved);
          EXPECT_TRUE(BootOrderNamesEveryOption());
          return;
        }
        EXPECT_FALSE(WasReset());
        EXPECT_TRUE(booted.empty());
        EXPECT_FALSE(engine::State().values_saved);
        // The user is told, and stays in setup.
        EXPECT_TRUE(Shows(u"Submit error"));
        ClickText(u"Ok");
        EXPECT_TRUE(Shows(u"Discard Changes & Exit"));
        EXPECT_TRUE(BootOrderNamesEveryOption());
        // The edits are still there, and a second try stores them.
        ClickText(u"Boot");
        EXPECT_EQ(ValueOf(u"Boot Option #1"), u"UEFI: USB Drive (64MB)");
        ClickText(u"Exit");
        Save(u"Save Changes");
        EXPECT_TRUE(engine::State().values_saved);
        EXPECT_TRUE(BootOrderNamesEveryOption());
        EXPECT_EQ(ReadArray<uint16_t>(*GetVariable(u"BootOrder", efi::kGlobalVariableGuid)),
                  std::vector<uint16_t>({1, 0}));
      };
      test::ChildResult unused;
      EXPECT_TRUE(test::RunInChild(fail_and_try_again, unused));
    }
  }
}

}  // namespace
