#include "engine/forms/page_tables.h"

#include "engine/forms/package_changes.h"
#include "engine/forms/setup_data.h"
#include "engine/ifr/accessors.h"
#include "engine/questions/callbacks.h"
#include "engine/questions/control_value.h"
#include "engine/questions/driver_call.h"
#include "engine/state.h"
#include "engine/variables/defaults.h"
#include "engine/variables/variable_cache.h"
#include "engine/variables/variable_store.h"
#include "platform/protocol.h"
#include "platform/protocols/guids.h"
#include "platform/protocols/post_manager.h"
#include "platform/variable.h"
#include "tests/doubles/engine_upcalls.h"
#include "tests/firmware/firmware.h"
#include "tests/support/config_driver.h"
#include "tests/support/forms_model.h"
#include "tests/support/gtest.h"
#include "tests/support/ifr_builder.h"
#include "tests/support/setup_data_builder.h"

namespace engine {
namespace {

using ifr::Op;
using test::Control;
using test::Ifr;

constexpr Guid kDriverA{"AAAAAAAA-2222-3333-4444-555555555555"};
constexpr Guid kDriverB{"BBBBBBBB-2222-3333-4444-555555555555"};
constexpr Guid kRefreshGroup{"CCCCCCCC-2222-3333-4444-555555555555"};

// Form 1 links to form 2, which holds that many texts.
ByteVector DriverForms(const Guid& guid, int texts = 1, uint16_t prompt = 1) {
  Ifr source = Ifr{}.FormSet(guid, 20, 21).Form(1).Ref(2).End().Form(2);
  while (texts-- > 0) source.Text(prompt);
  return source.End(2).Package();
}

ByteVector BoardForms(uint16_t prompt = 1) {
  return Ifr{}
      .FormSet(kLinkedFormSetGuid)
      .Class(1, 0)
      .Form(0x2711)
      .Ref(0x2714)
      .End()
      .Form(0x2714)
      .Text(prompt)
      .End(2)
      .Package();
}

class PageTables : public testing::Test {
 protected:
  PageTables() { test::UseBoardSetupData(); }

  efi::HiiHandle Publish(Bytes forms) { return firmware_.hii.Add(nullptr, forms); }

  static void StartSetup() {
    ASSERT_EQ(BuildPageTables(), Status::Success);
    ASSERT_EQ(BuildDefaultArrays(), Status::Success);
    ASSERT_EQ(BuildVariableCache(&StandardDefaults()), Status::Success);
  }

  // As the list of drivers reads it.
  static uint64_t DynamicPageCount() {
    return ReadVariableValueAs<uint64_t>(variable::kDynamicPageCount);
  }

  static std::vector<ifr::FormId> PublishedForms() {
    std::vector<ifr::FormId> forms;
    for (const PageRecord& page : Forms().pages)
      forms.push_back(page.hii_handle ? page.form_id : 0);
    return forms;
  }

  fake::Firmware& firmware_ = fake::Firmware::Get();
};

TEST_F(PageTables, TheBoardsFormsComeFirstAndOnlySoundDriversAreCounted) {
  const efi::HiiHandle driver = Publish(DriverForms(kDriverA));
  Publish(Ifr{}.FormSet(kDriverB).Form(7).Append(ByteVector{3, 0}).End(2).Package());
  Publish(Ifr{}.FormSet(kDriverB, 0, 0, kDriverB).Form(8).End(2).Package());
  const efi::HiiHandle without_forms = Publish({});
  Publish(BoardForms());

  for (int run = 0; run < 2; ++run) {
    ASSERT_EQ(BuildPageTables(), Status::Success);
    EXPECT_EQ(PublishedForms(), (std::vector<ifr::FormId>{0, 0x2711, 0x2714, 1, 2}));
    EXPECT_EQ(Forms().pages[1].flags, PageFlags::None);
    EXPECT_EQ(DynamicPageCount(), 1);
    EXPECT_EQ(firmware_.hii.NotifyCount(), 3);
  }
  EXPECT_EQ(GetFormSetTitleHelp(driver)->help, StringId{21});
  EXPECT_EQ(GetFormSetTitleHelp(without_forms).error(), Status::InvalidParameter);

  FreePageTables();
  EXPECT_EQ(PublishedForms(), (std::vector<ifr::FormId>{0, 0, 0}));
  EXPECT_EQ(Forms().variables.size(), PrebuiltModel().model.variables.size());
  EXPECT_EQ(firmware_.hii.NotifyCount(), 0);
}

TEST_F(PageTables, SendFormParsesOnlyItsHandles) {
  Publish(BoardForms());
  const efi::HiiHandle other = Publish(DriverForms(kDriverA));
  State().send_form_handles = {Publish(DriverForms(kDriverB))};
  StartSetup();
  EXPECT_EQ(firmware_.hii.Update(other, DriverForms(kDriverA)), Status::Success);
  ApplyPackageChanges();
  EXPECT_EQ(PublishedForms(), (std::vector<ifr::FormId>{0, 0, 0, 1, 2}));
  EXPECT_EQ(FindPage(kDriverB, 1)->flags, PageFlags::None);
}

TEST_F(PageTables, AFailureLeavesThePrebuiltModelAndNoNotification) {
  EXPECT_EQ(BuildPageTables(), Status::OutOfResources) << "the database is empty";
  Publish(BoardForms());
  firmware_.faults.Fail("RegisterPackageNotify", Status::DeviceError, 2);
  EXPECT_EQ(BuildPageTables(), Status::DeviceError);
  EXPECT_EQ(firmware_.hii.NotifyCount(), 0);
  EXPECT_EQ(PublishedForms(), (std::vector<ifr::FormId>{0, 0, 0}));
}

TEST_F(PageTables, PackageListsWithoutFormsLeaveThePrebuiltModelUncounted) {
  Publish({});
  ASSERT_EQ(BuildPageTables(), Status::Success);
  EXPECT_EQ(PublishedForms(), (std::vector<ifr::FormId>{0, 0, 0}));
  EXPECT_EQ(DynamicPageCount(), 0);
}

TEST_F(PageTables, ReportsTheVariableLimitAndGoesOn) {
  test::RegisterEngineStrings();
  Ifr source = Ifr{}.FormSet(kDriverA);
  for (size_t i = Forms().variables.size() + 1; i < 299; ++i) {
    source.EfiVarStore(i, kDriverA, Format("V%d", i), 1);
  }
  const efi::HiiHandle handle = Publish(Ifr{source}.Form(1).End(2).Package());
  StartSetup();
  EXPECT_FALSE(firmware_.console.Shows(u"Reached FBE Maximum supported variables"));

  EXPECT_EQ(firmware_.hii.Update(
                handle, source.EfiVarStore(1, kDriverA, "Last", 1).Form(1).End(2).Package()),
            Status::Success);
  ApplyPackageChanges();
  EXPECT_EQ(Forms().variables.size(), 300);
  EXPECT_TRUE(firmware_.console.Shows(u"Reached FBE Maximum supported variables"));
}

TEST_F(PageTables, ShowsALimitInABoxThatGoesAwayByItself) {
  test::RegisterEngineStrings();
  static std::vector<std::tuple<String, String, uint64_t>> boxes;
  static PostManagerProtocol post_manager{.TimedInfoBox = [](const char16_t* title,
                                                             const char16_t* text, uint64_t seconds,
                                                             efi::EventHandle*) {
    boxes.emplace_back(title, text, seconds);
    return Status::Success;
  }};
  EXPECT_EQ(InstallProtocol(&post_manager), Status::Success);
  Ifr source = Ifr{}.FormSet(kDriverA);
  for (size_t i = Forms().variables.size() + 1; i < 300; ++i) {
    source.EfiVarStore(i, kDriverA, Format("V%d", i), 1);
  }
  Publish(source.Form(1).End(2).Package());
  StartSetup();
  EXPECT_EQ(boxes, (std::vector<std::tuple<String, String, uint64_t>>{
                       {u" Unrecoverable Error", u"Reached FBE Maximum supported variables", 20}}));
  EXPECT_FALSE(firmware_.console.Shows(u"Reached FBE Maximum supported variables"));
}

// A complete prebuilt model: one page of driver A, then the board's two.
class PrebuiltPages : public PageTables {
 protected:
  PrebuiltPages() {
    Ifr board = Ifr{}.FormSet(kLinkedFormSetGuid, 30, 31).Form(0x2711);
    const size_t link = board.PackageOffset();
    const size_t condition = board.Ref(0x2713).End().Form(0x2713).PackageOffset();
    const size_t checkbox = board.SuppressIf().Bool(false).PackageOffset();
    Publish(board.Checkbox({.id = 5}).End(4).Package());

    builder_.variables.resize(variable::kDynamicPageCount + 1);
    builder_.form_sets.push_back({{kDriverA}, DriverForms(kDriverA).size()});
    builder_.form_sets.push_back({{kLinkedFormSetGuid}, board.Package().size()});
    builder_.pages[0].controls = {{{.type = ControlType::Link, .destination = 2, .opcode = 42}}};
    builder_.pages.push_back({.form_set = 1, .form_id = 2});
    builder_.pages.push_back({2, 0x2711, 0, {{{.destination = 3, .opcode = link}}}});
    builder_.pages.push_back({2,
                              0x2713,
                              2,
                              {{{.variable = 1,
                                 .question_id = 5,
                                 .destination = kNoPage,
                                 .opcode = checkbox,
                                 .condition = int64_t(condition - checkbox)}}}});
  }

  void Build() {
    IndexSetupData(*ParseSetupData(builder_.Build()));
    ASSERT_EQ(BuildPageTables(), Status::Success);
  }

  test::SetupDataBuilder builder_;
};

TEST_F(PrebuiltPages, AreBoundToTheirUnchangedFormSet) {
  Publish(DriverForms(kDriverA));
  Build();
  EXPECT_EQ(PublishedForms(), (std::vector<ifr::FormId>{0, 2, 0x2711, 0x2713}));
  EXPECT_EQ(Control(5).type, ControlType::Checkbox);
  EXPECT_EQ(Control(5).condition.code(), Op::SuppressIf);
  EXPECT_EQ(Forms().variables[1].hii_handle, Control(5).hii_handle);

  const auto& root = Forms().pages[kRootPage].controls;
  ASSERT_EQ(root.size(), 3);
  EXPECT_EQ(GetHelpStringId(root[0].opcode), StringId{31});
  EXPECT_EQ(root[2].destination, 3) << "0x2713 is one of the linked forms";
}

TEST_F(PrebuiltPages, FollowTheirNewIndicesBehindAChangedFormSet) {
  Publish(DriverForms(kDriverA, 2));
  Build();
  ASSERT_EQ(PublishedForms(), (std::vector<ifr::FormId>{0, 1, 2, 0x2711, 0x2713}));
  const auto& pages = Forms().pages;
  EXPECT_EQ(pages[4].id, 4);
  EXPECT_EQ(pages[4].parent, 3);
  EXPECT_EQ(pages[3].controls[0].destination, 4);
  EXPECT_EQ(Control(5).page, 4);
  EXPECT_EQ(pages[kRootPage].controls.front().destination, 3);
  EXPECT_EQ(pages[kRootPage].controls.back().destination, 4);
}

TEST_F(PrebuiltPages, HaveNoOpcodeWhereTheirOffsetLeavesThePackage) {
  builder_.pages[3].controls[0].head.opcode = 5000;
  Build();
  EXPECT_EQ(PublishedForms(), (std::vector<ifr::FormId>{0, 0, 0x2711, 0x2713}));
  EXPECT_FALSE(Forms().pages[3].controls[0].opcode);
  EXPECT_FALSE(Forms().pages[3].controls[0].condition);
}

// Pages 1 and 2 are the board's, 3 and 4 driver A's, 5 and 6 driver B's.
class PackageChanges : public PageTables {
 protected:
  static constexpr PageIndex kDriverList = 2;

  PackageChanges() {
    StartSetup();
    Forms().driver_pages_parent = kDriverList;
  }

  efi::HiiHandle board_ = Publish(BoardForms());
  efi::HiiHandle a_ = Publish(DriverForms(kDriverA));
  efi::HiiHandle b_ = Publish(DriverForms(kDriverB));
};

TEST_F(PackageChanges, AnUpdateKeepsThePagesAndTheirRecordsInPlace) {
  const ControlRecord& text = Forms().pages[4].controls[0];
  const ControlRecord copy = text;
  const size_t root_controls = Forms().pages[kRootPage].controls.size();
  test::EngineUpcalls().shown_page = 4;

  EXPECT_EQ(firmware_.hii.Update(a_, DriverForms(kDriverA, 1, 8)), Status::Success);
  EXPECT_EQ(firmware_.hii.Update(a_, DriverForms(kDriverA, 1, 9)), Status::Success);
  EXPECT_EQ(text.prompt, StringId{1}) << "only queued so far";
  ApplyPackageChanges();

  EXPECT_EQ(PublishedForms(), (std::vector<ifr::FormId>{0, 0x2711, 0x2714, 1, 2, 1, 2}));
  EXPECT_EQ(text.prompt, StringId{9});
  EXPECT_EQ(copy.opcode.As<ifr::Statement>().prompt, StringId{1});
  EXPECT_EQ(Forms().pages[kRootPage].controls.size(), root_controls);
  EXPECT_EQ(test::EngineUpcalls().shown_page, 4);
  EXPECT_EQ(test::EngineUpcalls().rebinds, 1);
  EXPECT_EQ(DynamicPageCount(), 2);
  EXPECT_FALSE(IsPackageChangeQueued());
}

TEST_F(PackageChanges, AFormWithAnotherControlBecomesANewPage) {
  const ControlRecord& old_text = Forms().pages[4].controls[0];
  test::EngineUpcalls().shown_page = 4;
  EXPECT_EQ(firmware_.hii.Update(a_, DriverForms(kDriverA, 2)), Status::Success);
  ApplyPackageChanges();

  EXPECT_EQ(PublishedForms(), (std::vector<ifr::FormId>{0, 0x2711, 0x2714, 1, 0, 1, 2, 2}));
  EXPECT_TRUE(Forms().pages[4].controls.empty());
  EXPECT_EQ(old_text.hii_handle, nullptr);
  EXPECT_EQ(Forms().pages[3].controls[0].destination, 7);
  EXPECT_EQ(Forms().pages[7].parent, 3);
  EXPECT_EQ(test::EngineUpcalls().shown_page, 7);
}

TEST_F(PackageChanges, ARemovedPageIsLeftForTheListOfDrivers) {
  test::EngineUpcalls().shown_page = 4;
  EXPECT_EQ(firmware_.hii.Remove(a_), Status::Success);
  ApplyPackageChanges();
  EXPECT_EQ(PublishedForms(), (std::vector<ifr::FormId>{0, 0x2711, 0x2714, 0, 0, 1, 2}));
  EXPECT_EQ(test::EngineUpcalls().shown_page, kDriverList);
  EXPECT_EQ(DynamicPageCount(), 1);
}

TEST_F(PackageChanges, TheBoardsOwnFormSetIsNeverCounted) {
  EXPECT_EQ(firmware_.hii.Update(board_, BoardForms(9)), Status::Success);
  ApplyPackageChanges();
  EXPECT_EQ(Forms().pages[2].controls[0].prompt, StringId{9});
  EXPECT_EQ(DynamicPageCount(), 2);
  EXPECT_EQ(firmware_.hii.Remove(board_), Status::Success);
  ApplyPackageChanges();
  EXPECT_EQ(DynamicPageCount(), 2);
}

TEST_F(PackageChanges, EachHandleEndsInItsLastState) {
  EXPECT_EQ(firmware_.hii.Remove(Publish(DriverForms(kRefreshGroup, 5))), Status::Success);
  EXPECT_EQ(firmware_.hii.Remove(a_), Status::Success);
  EXPECT_EQ(firmware_.hii.Update(b_, DriverForms(kDriverB, 1, 9)), Status::Success);
  EXPECT_EQ(
      firmware_.hii.Update(Publish(DriverForms(kRefreshGroup)), DriverForms(kRefreshGroup, 3)),
      Status::Success);
  {
    const DriverCallScope in_driver;
    ApplyPackageChanges();
    EXPECT_TRUE(IsPackageChangeQueued());
  }
  ApplyPackageChanges();

  EXPECT_EQ(PublishedForms(), (std::vector<ifr::FormId>{0, 0x2711, 0x2714, 0, 0, 1, 2, 1, 2}));
  EXPECT_EQ(FindPage(kDriverB, 2)->controls[0].prompt, StringId{9});
  EXPECT_EQ(FindPage(kRefreshGroup, 2)->controls.size(), 3);
  EXPECT_EQ(FindPage(kRefreshGroup, 1)->parent, kDriverList);
  EXPECT_EQ(DynamicPageCount(), 2);
}

TEST_F(PackageChanges, AMalformedUpdateTakesOnlyThatDriversPagesUntilItIsMended) {
  EXPECT_EQ(firmware_.hii.Update(a_, Ifr{}.FormSet(kDriverA).Form(1).End().Package()),
            Status::Success);
  ApplyPackageChanges();
  EXPECT_EQ(PublishedForms(), (std::vector<ifr::FormId>{0, 0x2711, 0x2714, 0, 0, 1, 2}));
  EXPECT_EQ(firmware_.hii.Update(a_, DriverForms(kDriverA)), Status::Success);
  ApplyPackageChanges();
  EXPECT_NE(FindPage(kDriverA, 2), nullptr);
  EXPECT_EQ(DynamicPageCount(), 2);
}

TEST_F(PackageChanges, NewVariablesStartFromTheirStoreOrElseTheirDefault) {
  EXPECT_EQ(SetVariable(u"Stored", kDriverA, kVariableStored, ByteVector{3}), Status::Success);
  const ByteVector forms = Ifr{}
                               .FormSet(kRefreshGroup)
                               .EfiVarStore(1, kDriverA, "Stored", 1)
                               .EfiVarStore(2, kDriverA, "Missing", 1)
                               .Form(1)
                               .Numeric({.id = 1, .store = 1})
                               .Default(0, 8)
                               .End()
                               .Numeric({.id = 2, .store = 2})
                               .Default(0, 9)
                               .End(3)
                               .Package();
  const efi::HiiHandle handle = Publish(forms);
  ApplyPackageChanges();
  EXPECT_EQ(VariableCache().at(Control(1).variable), ByteVector{3});
  EXPECT_EQ(StandardDefaults().at(Control(1).variable), ByteVector{8});
  EXPECT_EQ(VariableCache().at(Control(2).variable), ByteVector{9});

  EXPECT_EQ(WriteVariableValue(Control(1).variable, 0, ByteVector{4}), Status::Success);
  EXPECT_EQ(firmware_.hii.Update(handle, forms), Status::Success);
  ApplyPackageChanges();
  EXPECT_EQ(VariableCache().at(Control(1).variable), ByteVector{4}) << "an edit outlasts an update";
}

TEST_F(PackageChanges, ADriverThatHasGoneLeavesNoValueToSave) {
  const efi::HiiHandle handle = Publish(Ifr{}
                                            .FormSet(kRefreshGroup)
                                            .VarStore(1, kDriverA, "B", 1)
                                            .Form(1)
                                            .Numeric({.id = 1, .store = 1})
                                            .Default(0, 8)
                                            .End(3)
                                            .Package());
  ApplyPackageChanges();
  const VariableIndex index = Control(1).variable;
  ASSERT_EQ(VariableCache().at(index), ByteVector{8});
  EXPECT_EQ(firmware_.hii.Remove(handle), Status::Success);
  ApplyPackageChanges();
  EXPECT_TRUE(VariableCache()[index].empty());
  EXPECT_TRUE(StandardDefaults()[index].empty());
}

TEST_F(PackageChanges, ADriverThatWithdrawsItsFormsInABroadcastIsNotCalledForThemAgain) {
  constexpr auto kInteractive = ifr::QuestionFlags::Interactive;
  const auto forms = [&](const Guid& guid, ifr::QuestionId first) {
    return Ifr{}
        .FormSet(guid)
        .Form(1)
        .Numeric({.id = first, .flags = kInteractive})
        .End()
        .Numeric({.id = static_cast<ifr::QuestionId>(first + 1), .flags = kInteractive})
        .End(3)
        .Package();
  };
  test::ConfigDriver leaving{forms(kDriverA, 1)};
  test::ConfigDriver staying{forms(kRefreshGroup, 3)};
  ApplyPackageChanges();
  leaving.on_callback = [&](const test::ConfigDriver::Call&, void*, efi::BrowserActionRequest&) {
    EXPECT_EQ(leaving.RemoveForms(), Status::Success);
    return Status::Success;
  };
  staying.on_callback = [](const test::ConfigDriver::Call&, void*, efi::BrowserActionRequest&) {
    return Status::Success;
  };

  BroadcastBrowserAction(CallbackRequest::FormOpen);
  using enum efi::BrowserAction;
  using Call = test::ConfigDriver::Call;
  EXPECT_EQ(leaving.calls, (std::vector<Call>{{FormOpen, 1, ifr::ValueType::Undefined, 0}}));
  EXPECT_EQ(staying.calls, (std::vector<Call>{{FormOpen, 3, ifr::ValueType::Undefined, 0},
                                              {FormOpen, 4, ifr::ValueType::Undefined, 0}}));
}

TEST_F(PackageChanges, ADriverThatComesChangesAndGoesIsReadThroughItsConfigAccess) {
  EXPECT_EQ(SetVariable(u"Options", kDriverA, kVariableStored, ByteVector{3}), Status::Success);
  const auto forms = [](uint16_t offset) {
    return Ifr{}
        .FormSet(kRefreshGroup)
        .VarStore(1, kDriverA, "Config", 4)
        .NameValueStore(2, kDriverA)
        .EfiVarStore(3, kDriverA, "Options", 1)
        .Form(1)
        .Numeric({.id = 1, .store = 1, .offset = offset})
        .End()
        .Numeric({.id = 2, .store = 2, .offset = 2})
        .End()
        .Numeric({.id = 3, .store = 3})
        .End(3)
        .Package();
  };
  const auto value = [](ifr::QuestionId id) {
    return LoadUnsigned(ReadCachedValue(GetValuePlace(Control(id))));
  };
  test::ConfigDriver driver{forms(1), {u"Speed"}};
  driver.buffer = {10, 11, 12, 13};
  driver.name_values[u"Speed"] = u"07";
  EXPECT_EQ(FindPage(kRefreshGroup, 1), nullptr) << "only queued so far";
  ApplyPackageChanges();
  ASSERT_NE(FindPage(kRefreshGroup, 1), nullptr);
  EXPECT_EQ(std::tuple(value(1), value(2), value(3)), std::tuple(11, 7, 3));

  ASSERT_EQ(driver.UpdateForms(forms(2)), Status::Success);
  ApplyPackageChanges();
  EXPECT_EQ(value(1), 12);
  ASSERT_EQ(WriteVariableValue(Control(1).variable, 2, ByteVector{99}), Status::Success);
  EXPECT_EQ(driver.buffer[2], 12) << "not before it is saved";
  EXPECT_EQ(SaveVariable(Control(1).variable), Status::Success);
  EXPECT_EQ(driver.buffer, (ByteVector{10, 11, 99, 13}));

  const VariableIndex store = Control(1).variable;
  ASSERT_EQ(driver.RemoveForms(), Status::Success);
  ApplyPackageChanges();
  EXPECT_EQ(FindPage(kRefreshGroup, 1), nullptr);
  EXPECT_TRUE(VariableCache()[store].empty());
}

TEST_F(PackageChanges, ARefreshEventRereadsItsQuestionWhileTheFormExists) {
  EXPECT_EQ(SetVariable(u"Reading", kDriverA, kVariableBootOnly, ByteVector{1}), Status::Success);
  const size_t events = firmware_.events.OpenEvents();
  const efi::HiiHandle handle =
      Publish(Ifr{}
                  .FormSet(kRefreshGroup)
                  .EfiVarStore(1, kDriverA, "Reading", 1, kVariableBootOnly)
                  .Form(1)
                  .Numeric({.id = 1, .store = 1})
                  .Add(Op::RefreshId, kRefreshGroup)
                  .End(3)
                  .Package());
  ApplyPackageChanges();

  EXPECT_EQ(SetVariable(u"Reading", kDriverA, kVariableBootOnly, ByteVector{2}), Status::Success);
  EXPECT_EQ(SignalEventGroup(kRefreshGroup), Status::Success);
  EXPECT_EQ(VariableCache()[Control(1).variable], ByteVector{2});
  EXPECT_EQ(test::EngineUpcalls().text_pages_repainted, std::vector{Control(1).page});

  EXPECT_EQ(firmware_.hii.Remove(handle), Status::Success);
  ApplyPackageChanges();
  EXPECT_EQ(firmware_.events.OpenEvents(), events);
}

}  // namespace
}  // namespace engine
