#include "engine/questions/callbacks.h"

#include "engine/passwords/setup_password.h"
#include "engine/questions/control_value.h"
#include "engine/questions/driver_call.h"
#include "engine/strings/hii_strings.h"
#include "platform/byte_reader.h"
#include "tests/engine/values_fixture.h"

namespace engine {
namespace {

using efi::BrowserAction;
using Request = efi::BrowserActionRequest;
using Type = ifr::ValueType;
using Call = test::ConfigDriver::Call;
using test::Control;

class CallbacksTest : public test::ValuesTest {
 protected:
  // As a front end reports a change.
  static Status Change(ifr::QuestionId id, uint64_t value) {
    SnapshotControlValue(&Control(id));
    Edit(id, value);
    return RunControlCallback(Control(id));
  }
  static Status Accept(const Call&, void*, Request&) { return Status::Success; }
};

TEST_F(CallbacksTest, AnswerToChangingDecidesWhatIsKept) {
  auto& driver = Publish(Begin().Numeric({1, kBuffer, 0, kInteractive}).End());
  upcalls.on_action_request = [](Request) { DiscardCallbackValue(); };
  // The user changes 1 to 2, and the driver makes it 3.
  const struct {
    Status answer;
    Request request;
    Status result;
    uint64_t kept;
    std::optional<uint64_t> changed;
  } cases[] = {
      {Status::Success, Request::None, Status::Success, 3, 3},
      {Status::Unsupported, Request::None, Status::Success, 2, 2},
      {Status::NotFound, Request::None, Status::NotFound, 3, {}},
      {Status::AccessDenied, Request::None, Status::AccessDenied, 1, {}},
      {Status::Success, Request::FormDiscard, Status::Success, 1, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.answer));
    driver.calls.clear();
    driver.on_callback = [&](const Call& call, void* value, Request& request) {
      EXPECT_TRUE(DriverCallActive());
      if (call.action != BrowserAction::Changing) return Status::DeviceError;
      EXPECT_EQ(Value(1), 1) << "the browser still holds the old value";
      *static_cast<uint8_t*>(value) = 3;
      request = c.request;
      return c.answer;
    };
    Edit(1, 1);
    EXPECT_EQ(Change(1, 2), c.result);
    EXPECT_EQ(Value(1), c.kept);
    std::vector<Call> expected{{BrowserAction::Changing, 1, Type::Uint8, 2}};
    if (c.changed) expected.push_back({BrowserAction::Changed, 1, Type::Uint8, *c.changed});
    EXPECT_EQ(driver.calls, expected);
    EXPECT_FALSE(DriverCallActive());
  }
}

TEST_F(CallbacksTest, BroadcastsOfferEachKindOfValue) {
  // clang-format off
  auto& driver = Publish(Begin()
      .OneOf({1, kBuffer, 0, kInteractive}, Type::Uint16).End()
      .Checkbox({2, kBuffer, 0, kInteractive}).End()
      .Date({3, kBuffer, 0, kInteractive}).End()
      .Time({4, kBuffer, 0, kInteractive}).End()
      .OrderedList({5, kBuffer, 0, kInteractive}, 3).Option(0, 1, 0, Type::Uint16).End()
      .Action({6, 0, 0, kInteractive}, 0x33).End()
      .Ref(1, {7, 0, 0, kInteractive})
      .Numeric({8, 0, 0xFFFF, kInteractive}).End()
      .Numeric({9, kBuffer, 0}).End());
  // clang-format on
  driver.on_callback = Accept;
  driver.buffer = {1, 2, 3, 4, 5, 6, 7, 8, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(BuildVariableCache(), Status::Success);

  BroadcastBrowserAction(CallbackRequest::FormOpen);
  EXPECT_EQ(driver.calls.at(0), (Call{BrowserAction::FormOpen, 1, Type::Undefined, 0}));
  EXPECT_EQ(CopyCachedVariable(Control(1).variable), driver.buffer);

  driver.calls.clear();
  BroadcastBrowserAction(CallbackRequest::Retrieve);
  constexpr BrowserAction kRetrieve = BrowserAction::Retrieve;
  EXPECT_EQ(driver.calls, (std::vector<Call>{{kRetrieve, 1, Type::Uint16, 0x0201},
                                             {kRetrieve, 2, Type::Boolean, 0x01},
                                             {kRetrieve, 3, Type::Date, 0x04030201},
                                             {kRetrieve, 4, Type::Time, 0x030201},
                                             {kRetrieve, 5, Type::Buffer, 0x060504030201},
                                             {kRetrieve, 6, Type::Other, 0x33},
                                             {kRetrieve, 7, Type::Ref, 0},
                                             {kRetrieve, 8, Type::Uint8, 0}}));
  EXPECT_EQ(RunControlCallback(Control(1), CallbackRequest{5}), Status::Unsupported);
  EXPECT_EQ(driver.calls.size(), 8);
}

TEST_F(CallbacksTest, DriverMayReplaceATextButNotOverrunIt) {
  auto& driver = Publish(Begin().StringField({1, kBuffer, 0, kInteractive}, 0, 3).End(), {u"wxyz"});
  driver.on_callback = [&](const Call& call, void* value, Request&) {
    if (call.action != BrowserAction::Changing) return Status::Success;
    EXPECT_EQ(firmware.hii.Text(driver.hii_handle, StringId(call.value)), u"a");
    *static_cast<uint16_t*>(value) = 2;
    return Status::Success;
  };
  ASSERT_EQ(Change(1, u'a'), Status::Success);
  EXPECT_EQ(Ucs2Field(CopyCachedVariable(Control(1).variable)), u"wxy");
}

TEST_F(CallbacksTest, PasswordIsEncodedOnceAndLeavesNoText) {
  Store(variable::kEngine, ByteVector(sizeof(EngineVariable)));
  auto& driver =
      Publish(Begin().Password({1, kPasswords, 0, kInteractive}, 0, 20).End(), {u"Password"});
  String seen;
  driver.on_callback = [&](const Call& call, void*, Request&) {
    seen = firmware.hii.Text(driver.hii_handle, StringId(call.value));
    return Status::Success;
  };
  const auto enter = [](StringView text) {
    SnapshotEditedValue(Control(1), text);
    SnapshotControlValue(&Control(1));
    EXPECT_EQ(StorePassword(Control(1), text), Status::Success);
    EXPECT_EQ(RunControlCallback(Control(1)), Status::Success);
  };

  BroadcastBrowserAction(CallbackRequest::Retrieve);
  EXPECT_FALSE(IsStringQuestionSet(Control(1)));
  enter(u"secret");
  EXPECT_EQ(seen, u"secret");
  EXPECT_EQ(firmware.hii.Text(driver.hii_handle, StringId(driver.calls.back().value)), u"");
  BroadcastBrowserAction(CallbackRequest::Retrieve);
  EXPECT_TRUE(VerifyPassword(Control(1), u"secret"));
  enter(u"");
  EXPECT_FALSE(IsStringQuestionSet(Control(1)));
}

TEST_F(CallbacksTest, BootPriorityIsTakenOrRefusedAsAWhole) {
  Store(variable::kBootOrder, Words({1, 2, 3}));
  auto& driver = Publish(Begin().OneOf({1, kBootOrder, 0, kInteractive}, Type::Uint16).End());
  driver.on_callback = [](const Call&, void*, Request&) { return Status::AccessDenied; };
  EXPECT_EQ(Change(1, 3), Status::AccessDenied);
  EXPECT_EQ(CopyCachedVariable(variable::kBootOrder), Words({1, 2, 3}));
  driver.on_callback = Accept;
  EXPECT_EQ(Change(1, 0xFFFF), Status::Success);
  EXPECT_EQ(CopyCachedVariable(variable::kBootOrder), Words({2, 3, 0xFFFF}));
}

TEST_F(CallbacksTest, RereadingTakesANewValueOrAsksTheDriver) {
  EXPECT_EQ(SetVariable(u"Options", kFormSet, kVariableStored, ByteVector{1}), Status::Success);
  // clang-format off
  auto& driver = Publish(Begin()
      .Numeric({1, kBuffer, 4, kInteractive}).End()
      .Numeric({2, kEfi, 0}, Type::Uint16).End());
  // clang-format on
  driver.buffer[4] = 9;
  EXPECT_EQ(ReadControlValue(Control(1)), Status::Success);
  EXPECT_EQ(Value(1), 9);
  EXPECT_TRUE(driver.calls.empty());
  EXPECT_FALSE(State().values_changed);
  EXPECT_EQ(ReadControlValue(Control(1)), Status::Success);
  EXPECT_EQ(driver.calls, (std::vector<Call>{{BrowserAction::Retrieve, 1, Type::Uint8, 9}}));

  Edit(2, 0x505);
  EXPECT_EQ(ReadControlValue(Control(2)), Status::Success);
  EXPECT_EQ(Value(2), 0x505) << "the variable is too short to say anything";
}

TEST_F(CallbacksTest, ActionRoutesItsConfiguration) {
  auto& driver = Publish(Begin().Action({1}, 2).End().Action({2}).End(),
                         {u"GUID=00&NAME=00&PATH=0101060000017fff0400&Mode=01"});
  EXPECT_EQ(RunActionConfig(Control(2)), Status::Success);
  EXPECT_TRUE(driver.routed.empty());
  EXPECT_EQ(RunActionConfig(Control(1)), Status::Success);
  EXPECT_EQ(driver.name_values[u"Mode"], u"01");
}

}  // namespace
}  // namespace engine
