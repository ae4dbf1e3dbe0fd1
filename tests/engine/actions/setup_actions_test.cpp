/*
 * Runs the actions that save, discard and default setup values against fake drivers and variables.
 * A test publishes forms, changes questions with Edit, calls an action, and compares three places:
 * the cached value, the driver's buffer and the stored variable. Questions on kBuffer reach their
 * driver through RouteConfig, those on kEfi reach a UEFI variable through SetVariable, and
 * injected faults hit either path. The page tree tests at the end narrow submit and discard to the
 * pages linked with a given one.
 */
#include "engine/actions/setup_actions.h"

#include "engine/actions/page_tree.h"
#include "engine/passwords/setup_password.h"
#include "engine/variables/defaults.h"
#include "platform/byte_reader.h"
#include "tests/engine/values_fixture.h"

namespace engine {
namespace {

using test::Control;
using SetupActionsTest = test::ValuesTest;

// A first save without faults counts the writes; then one round per write lets just that write
// fail. Question 1 covers the driver's path and question 2 the variable's.
TEST_F(SetupActionsTest, EachWriteOfASaveMayFailWithoutStoppingTheOthers) {
  AddBootOption(1, BootOptionRecord::kActive);
  AddBootOption(2, BootOptionRecord::kActive);
  Store(variable::kBootOrder, Words({1, 2}));
  Store(variable::kSetup, ByteVector(458));
  Store(variable::kBootTimeout, Words({5}));
  auto& driver = Publish(Begin().Numeric({1, kBuffer, 0}).End().Numeric({2, kEfi, 0}).End());
  Edit(1, 1);
  Edit(2, 1);

  // Both kinds of write are added up, so the totals of two saves can be compared whatever order
  // they are made in.
  const auto attempts = [&] {
    return firmware.faults.Calls("SetVariable") + firmware.faults.Calls("RouteConfig");
  };
  const size_t variables_before = firmware.faults.Calls("SetVariable");
  const size_t attempts_before = attempts();
  ASSERT_TRUE(SaveAllValuesNoConfirm());
  const size_t variable_writes = firmware.faults.Calls("SetVariable") - variables_before;
  const size_t all_writes = attempts() - attempts_before;
  ASSERT_GE(variable_writes, 7);

  for (size_t failing = 0; failing < all_writes; ++failing) {
    SCOPED_TRACE(failing);
    // Indices below variable_writes pick a SetVariable call, the rest a RouteConfig call. With 7
    // variable writes, index 7 fails the first RouteConfig, as 7 - 7 = 0 calls are skipped.
    const bool routed = failing >= variable_writes;
    firmware.faults.Fail(routed ? "RouteConfig" : "SetVariable", Status::DeviceError,
                         routed ? failing - variable_writes : failing, 1);
    // A new value in each round, since a driver's store that already holds the value is not sent
    // again and the count of writes would drop.
    const uint8_t value = 10 + failing;
    Edit(1, value);
    Edit(2, value);
    const size_t before = attempts();
    EXPECT_EQ(WriteAllValues(), Status::DeviceError);
    // The count equals that of the undisturbed save, so the failed write did not cut the others
    // short.
    EXPECT_EQ(attempts() - before, all_writes);
    EXPECT_EQ(std::tuple(Value(1), Value(2)), std::tuple(value, value)) << "no edit is lost";

    // The fault was good for one call and is used up, so this retry must store both edits,
    // including the one whose write failed.
    EXPECT_TRUE(SaveAllValuesNoConfirm());
    EXPECT_EQ(std::tuple(driver.buffer[0], Stored(Control(2).variable)[0]),
              std::tuple(value, value));
  }
  // One signal from the counting save and two from each round: the event is signalled for the
  // failed WriteAllValues too. With 8 writes that makes 17.
  EXPECT_EQ(TimesSignalled(kSaveCompletedGuid), 1 + 2 * all_writes);

  firmware.faults.Fail("SetVariable", Status::DeviceError, 0, 1);
  EXPECT_FALSE(SaveAllValuesNoConfirm());
  // Armed again because the save before has used up the one failure.
  firmware.faults.Fail("SetVariable", Status::DeviceError, 0, 1);
  EXPECT_FALSE(SaveAndReset());
  EXPECT_FALSE(State().values_saved || State().reset_requested) << "setup stays";
}

// A driver may act on each configuration it is sent, as the network boot driver adds a boot option.
TEST_F(SetupActionsTest, ADriversStoreIsSentOnlyWhatItDoesNotHold) {
  auto& driver = Publish(Begin().Numeric({1, kBuffer, 0}).End());
  // Makes one save that must succeed and returns how many times it called RouteConfig.
  const auto routes = [&] {
    const size_t before = firmware.faults.Calls("RouteConfig");
    EXPECT_TRUE(SaveAllValuesNoConfirm());
    return firmware.faults.Calls("RouteConfig") - before;
  };
  EXPECT_EQ(routes(), 0) << "nothing changed";
  Edit(1, 7);
  EXPECT_EQ(routes(), 1);
  EXPECT_EQ(driver.buffer[0], 7);
  EXPECT_EQ(routes(), 0) << "saved already";
  // The comparison is with what was last saved, 7, and not with the value at the start, so 0
  // counts as a change.
  Edit(1, 0);
  EXPECT_EQ(routes(), 1) << "back to the value it had at the start";
  EXPECT_EQ(driver.buffer[0], 0);

  driver.buffer[0] = 3;  // The driver changes its own store, and the cache is told.
  // Makes 3 the value that the cache takes as stored. Without it the last known value would still
  // be 0, and the edit to 0 below would look like no change.
  RefreshCachedVariable(Control(1).variable);
  Edit(1, 0);
  EXPECT_EQ(routes(), 1);
  EXPECT_EQ(driver.buffer[0], 0);
}

TEST_F(SetupActionsTest, ValuesWithoutAStoreAreNoFailure) {
  Publish(Begin().Numeric({1, 0, 0xFFFF}).End());
  auto& leaving = Publish(Begin(kOtherFormSet).Numeric({2, kBuffer, 0}).End());
  Edit(1, 1);
  Edit(2, 1);
  // The second driver leaves with an edit pending, so its store cannot be reached any more at the
  // time of the write.
  firmware.hii.Remove(leaving.hii_handle);
  EXPECT_EQ(WriteAllValues(), Status::Success);
}

TEST_F(SetupActionsTest, QuestionsWithoutStorageKeepTheirOwnValuesOutOfTheStore) {
  Forms().variables.push_back(
      {.guid = kFormSet, .name = u"Setup", .kind = VariableKind::Efi, .size = 2});
  Publish(Begin().Numeric({1, 0, 0xFFFF}).End().Numeric({2, 0, 0xFFFF}).End());
  Edit(1, 1);
  Edit(2, 2);
  // Both questions have the offset 0xFFFF, yet they keep separate values.
  EXPECT_EQ(std::tuple(Value(1), Value(2)), std::tuple(1, 2));
  EXPECT_EQ(WriteAllValues(), Status::Success);
  // The two bytes stay zero although the questions hold 1 and 2.
  EXPECT_EQ(Stored(Control(1).variable), ByteVector(2));
}

TEST_F(SetupActionsTest, RefusedSaveWritesNothing) {
  RecordMessageBoxes();
  Publish(Begin().Numeric({1, kEfi, 0}).NoSubmitIf().EqIdVal(1, 1).End(2));
  // Cleared after publishing, so that the log holds nothing but writes made by the saves below.
  firmware.runtime.write_log.clear();
  Edit(1, 1);
  EXPECT_EQ(WriteAllValues(), Status::Aborted);
  // With 2 the submit condition, which compares with 1, no longer holds; now it is the user who
  // refuses.
  Edit(1, 2);
  upcalls.confirm = false;
  EXPECT_FALSE(SaveAndReset());
  EXPECT_TRUE(firmware.runtime.write_log.empty());
  EXPECT_EQ(TimesSignalled(kValuesSavedGuid), 0);
  EXPECT_FALSE(State().reset_requested);
}

TEST_F(SetupActionsTest, LoadingDefaultsAsksDriversAndSparesPasswordsAndLanguage) {
  Store(variable::kEngine, ByteVector(sizeof(EngineVariable)));
  // clang-format off
  auto& driver = Publish(Begin()
      .Numeric({1, kBuffer, 0}).Default(0, 11).End()
      .Numeric({2, kBuffer, 1, kInteractive}).Default(0, 12).End()
      .Numeric({3, kBuffer, 2, kInteractive}).Default(0, 13).End()
      .Password({4, kPasswords, 40}, 0, 20).End()
      .Checkbox({5, kPasswords, 80}, ifr::Checkbox::kDefault).End()
      .OneOf({6, kLanguage, 0}).End()
      .OneOf({7, kBootOrder, 0}, ifr::ValueType::Uint16).End());
  // clang-format on
  driver.on_callback = [](const auto& call, void* value, auto&) {
    // Question 3 is interactive as well, but the driver declines it and the default 13 from its
    // form is used. Question 2 gets 99 in place of 12.
    if (call.question != 2) return Status::Unsupported;
    *static_cast<uint8_t*>(value) = 99;
    return Status::Success;
  };
  SetVariable(u"DefaultBootOrder", Guid{"45CF35F6-0D6E-4D04-856A-0370A5B16F53"}, kVariableBootOnly,
              Words({4, 3}));
  // Has to follow the creation of the variable it loads; the order 4, 3 then comes back as the
  // default below.
  LoadBootOrderDefaults();
  StorePassword(Control(4), u"new");
  Edit(6, 2);

  LoadDefaultValues(DefaultSet::Standard);
  EXPECT_EQ(std::tuple(Value(1), Value(2), Value(3), Value(5), Value(6)),
            std::tuple(11, 99, 13, 1, 2));
  EXPECT_TRUE(VerifyPassword(Control(4), u"new"));
  EXPECT_EQ(CopyCachedVariable(variable::kBootOrder), Words({4, 3}));
  EXPECT_EQ(TimesSignalled(kDefaultsLoadedGuid), 1);

  SaveAllValuesNoConfirm();
  EXPECT_EQ(Stored(*FindVariableByKey(kResetFlagKey)), Words({1}));
}

// At the user's access level only the questions that a password rule shows it are its own: the
// defaults, the previous values and the user's defaults reach none of the others.
TEST_F(SetupActionsTest, AtTheUserLevelLoadsChangeOnlyTheUsersOwnQuestions) {
  // clang-format off
  auto& driver = Publish(Begin()
      .Numeric({1, kBuffer, 0}).Default(0, 11).End()
      .Numeric({2, kBuffer, 1}).Default(0, 12).End()
      .Numeric({3, kBuffer, 2}).Default(0, 13).End()
      .Numeric({4, kBuffer, 3, kInteractive}).Default(0, 14).End());
  // clang-format on
  ASSERT_EQ(LoadBootOrderDefaults(), Status::Success);
  // One question for each kind of rule, and the fourth without any. Of these, AlwaysShown alone
  // lets the user's level change a value.
  Control(1).password_rule = PasswordRule::AlwaysShown;
  Control(2).password_rule = PasswordRule::GrayedForUser;
  Control(3).password_rule = PasswordRule::HiddenForUser;
  // Question 4 has no rule, so the user's level sees it grey; its driver would take a default.
  driver.on_callback = [](const auto& call, void* value, auto&) {
    // Were question 4 loaded at the user's level, 99 would show up in it; it does so at the end,
    // as administrator.
    if (call.question != 4 || call.action != efi::BrowserAction::DefaultStandard)
      return Status::Unsupported;
    *static_cast<uint8_t*>(value) = 99;
    return Status::Success;
  };
  const auto values = [] { return std::tuple(Value(1), Value(2), Value(3), Value(4)); };
  for (ifr::QuestionId id : {1, 2, 3, 4}) Edit(id, 20 + id);
  // Three sets of values are prepared as administrator: user defaults 21 to 24, saved values 1 to
  // 4, and the defaults of the forms. Their ranges differ, so a result tells which set it came
  // from.
  ASSERT_EQ(SaveUserDefaults(), Status::Success);
  for (ifr::QuestionId id : {1, 2, 3, 4}) Edit(id, id);
  ASSERT_TRUE(SaveAllValuesNoConfirm());
  State().password_access_level = AccessLevel::User;

  LoadDefaultValues(DefaultSet::Standard);
  EXPECT_EQ(values(), std::tuple(11, 2, 3, 4));

  // Values that the user's level did not set, as a driver may set them, stay as they are.
  for (ifr::QuestionId id : {1, 2, 3, 4}) Edit(id, 30 + id);
  ASSERT_EQ(LoadPreviousValues(), Status::Success);
  // Question 1 returns to its saved 1, while 32 to 34 survive although they differ from the saved
  // values.
  EXPECT_EQ(values(), std::tuple(1, 32, 33, 34));

  LoadUserDefaults();
  EXPECT_EQ(values(), std::tuple(21, 32, 33, 34));

  // A reset button sets the defaults of its page.
  ASSERT_EQ(ApplyControlDefaults(*GetPageRecord(Control(1).page), 0), Status::Success);
  EXPECT_EQ(values(), std::tuple(11, 32, 33, 34));

  State().password_access_level = AccessLevel::Administrator;
  LoadDefaultValues(DefaultSet::Standard);
  EXPECT_EQ(values(), std::tuple(11, 12, 13, 99));
}

TEST_F(SetupActionsTest, LeavingUndoesEditsAndKeepsAResetOnlyAfterASave) {
  Publish(Begin().Numeric({1, kBuffer, 0}).End().OneOf({2, kLanguage, 0}).End());
  LoadBootOrderDefaults();
  Edit(1, 5);
  Edit(2, 1);
  // Set by hand without a save, so that leaving has a request to drop; after SaveAndReset the
  // request must survive the same call.
  State().reset_requested = true;
  ASSERT_TRUE(DiscardAndExit());
  EXPECT_EQ(Value(1), 0);
  EXPECT_EQ(AsciiField(Stored(variable::kLanguage)), "en-US");
  EXPECT_FALSE(State().reset_requested);

  Edit(2, 2);
  ASSERT_TRUE(SaveAndReset());
  ASSERT_TRUE(DiscardAndExit());
  EXPECT_EQ(AsciiField(Stored(variable::kLanguage)), "fr-FR");
  EXPECT_TRUE(State().reset_requested);
}

class PageTreeTest : public test::ValuesTest {
 protected:
  // Forms 1 and 2 link to each other; form 3 stands apart. Every question is edited.
  PageTreeTest() {
    // Runs after the member below has been initialised, so the forms are published before their
    // questions are edited.
    for (ifr::QuestionId id : {1, 2, 3, 4}) Edit(id, id);
  }

  // clang-format off
  test::ConfigDriver& driver = Publish(Begin()
      .Numeric({1, kBuffer, 0}).End()
      .Ref(2)
      .Ref(2).End()
      .Form(2)
      .Numeric({2, kBuffer, 1}).End()
      .Ref(1)
      .Numeric({4, kEfi, 0}).End().End()
      .Form(3)
      .Numeric({3, kBuffer, 2}).End());
  // clang-format on
};

TEST_F(PageTreeTest, SubmitStoresOnlyTheQuestionsOfTheTree) {
  // A byte that belongs to no question, changed behind the engine's back: the submit must not
  // overwrite it with an older copy.
  driver.buffer[9] = 9;
  EXPECT_EQ(SavePageTree(Control(1).page), Status::Success);
  EXPECT_EQ(driver.buffer, (ByteVector{1, 2, 0, 0, 0, 0, 0, 0, 0, 9, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Value(3), 3);
}

TEST_F(PageTreeTest, SubmitReportsAFailedWriteAndMakesTheRest) {
  // This fails the driver's half of the tree; the variable of question 4 must be written all the
  // same.
  firmware.faults.Fail("RouteConfig", Status::DeviceError);
  EXPECT_EQ(SavePageTree(Control(1).page), Status::DeviceError);
  // The UEFI variable did not exist: it is created at its declared size.
  ByteVector created(kStoreSize);
  created[0] = 4;
  EXPECT_EQ(Stored(Control(4).variable), created);
}

TEST_F(PageTreeTest, DiscardRestoresOnlyTheQuestionsOfTheTree) {
  // Starts on the second form and reaches question 1 through the link back, so the walk works from
  // either end of the loop.
  EXPECT_EQ(DiscardPageTree(Control(2).page), Status::Success);
  EXPECT_EQ(std::tuple(Value(1), Value(2), Value(3)), std::tuple(0, 0, 3));
  EXPECT_EQ(DiscardPageTree(999), Status::InvalidParameter);
}

}  // namespace
}  // namespace engine
