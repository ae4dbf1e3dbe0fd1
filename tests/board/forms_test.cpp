// The board's forms, as the setup driver understands them.

#include <set>

#include "board/boot/load_options.h"
#include "engine/forms/model.h"
#include "engine/ifr/accessors.h"
#include "engine/questions/special_item.h"
#include "engine/strings/hii_strings.h"
#include "engine/variables/variable_cache.h"
#include "platform/contains.h"
#include "platform/protocols/guids.h"
#include "platform/variable.h"
#include "tests/machine/machine.h"

namespace {

using engine::ControlRecord;
using BoardForms = Machine;

// Gives null for a form that is not in the linked form set, so a caller has to check the result
// before it reads the controls.
const engine::PageRecord* BoardPage(ifr::FormId form) {
  return engine::FindPage(kLinkedFormSetGuid, form);
}

// Goes two ways about it: the tabs are clicked and judged by a row on the screen, while the
// favourites are looked up in the parsed forms without opening a page.
TEST_F(BoardForms, EveryTabOpensAndTheDefaultFavouritesExist) {
  BootToSetup();
  const std::pair<StringView, StringView> tabs[] = {
      {u"Tuning", u"DRAM Voltage"},     {u"Advanced", u"CPU Configuration"},
      {u"Monitor", u"CPU Temperature"}, {u"Boot", u"Boot Option #2"},
      {u"Tool", u"Lumo Flash Utility"}, {u"Exit", u"Restore User Defaults"},
      {u"Main", u"System Language"}};
  for (const auto& [tab, row] : tabs) {
    ClickText(tab);
    EXPECT_TRUE(Shows(row));
    Screenshot("board_tab_" + fake::ToUtf8(tab));
  }

  // Each prompt is paired with its form, since a prompt that turned up on another page would not
  // do.
  const std::pair<uint16_t, ifr::FormId> favourites[] = {
      {1946, 10009}, {1991, 10009}, {1810, 10009}, {1814, 10009}, {1813, 10009}, {1817, 10009},
      {1820, 10009}, {1909, 10009}, {195, 10038},  {502, 10010},  {2840, 10010}, {39, 10015},
      {2286, 10015}, {37, 10082},   {1745, 10082}, {1191, 10015}};
  for (const auto& [prompt, form] : favourites) {
    // An assertion, not an expectation: it ends the test before the next line would read through a
    // null page.
    ASSERT_TRUE(BoardPage(form)) << form;
    EXPECT_TRUE(Contains(BoardPage(form)->controls, StringId{prompt}, &ControlRecord::prompt))
        << prompt;
  }
}

TEST_F(BoardForms, RowsCanBeToldApartAndOnlyTheListedOnesAreSpecial) {
  BootToSetup();
  std::set<engine::SpecialKind> lists;
  for (const engine::PageRecord& page : engine::Forms().pages) {
    if (!page.hii_handle) continue;
    // Begins anew for each page, so the same ordinal on two pages is fine and only a repeat within
    // one page fails.
    std::set<uint16_t> ordinals;
    for (const ControlRecord& control : page.controls) {
      // Skipped before its ordinal is recorded, so such a record may share the ordinal of another
      // control.
      if (control.type == engine::ControlType::NoSubmitIf) continue;
      EXPECT_TRUE(ordinals.insert(control.ordinal).second) << "form " << page.form_id;
      const auto special = engine::FindSpecialCondition(control);
      if (special && special->key == engine::kSpecialListTemplate)
        lists.insert(special->record->kind);
    }
  }
  using enum engine::SpecialKind;
  // Comparing whole sets catches a kind that is missing as well as one too many; how often a kind
  // occurs does not matter.
  EXPECT_EQ(lists, (std::set{BootNow, Language, LegacyGroups, DriveSecurity, DriverFormSets,
                             DriverHealthDrivers, DriverHealthControllers, DriverOptions}));
}

TEST_F(BoardForms, TheDefaultStoresAgreeWithTheFactoryValues) {
  // Copied before the stored variable is altered below. Defaults that merely echoed the current
  // settings would then differ from this copy and fail.
  const ByteVector factory = ToVector(AsBytes(StoredSetup()));
  SetupVariable changed = StoredSetup();
  changed.csm_support = changed.start_in_lumo_mode = changed.fast_boot = 0;
  changed.boot_logo_display = 0;
  StoreSetup(changed);
  BootToSetup();

  EXPECT_EQ(engine::StandardDefaults()[engine::variable::kSetup], factory);
  // The value is a 16-bit number with its low byte first, so {3, 0} is 3.
  EXPECT_EQ(engine::StandardDefaults()[engine::variable::kBootTimeout], (ByteVector{3, 0}));
  EXPECT_EQ(engine::ManufacturingDefaults()[engine::variable::kBootTimeout], (ByteVector{0, 0}));
}

TEST_F(BoardForms, TheQuestionsOfSetupThatTheDriverReadsStoreWhereItReads) {
  BootToSetup();
  const std::pair<StringView, size_t> shared[] = {
      {u"Num Lock at Boot", offsetof(SetupVariable, num_lock_at_boot)},
      {u"Fast Boot", offsetof(SetupVariable, fast_boot)},
      {u"After Power Loss", offsetof(SetupVariable, boot_after_power_loss)},
      {u"Launch CSM", offsetof(SetupVariable, csm_mode)},
      {u"Setup Mode", offsetof(SetupVariable, start_in_lumo_mode)},
      {u"Boot Menu (F8)", offsetof(SetupVariable, boot_menu_disabled)},
  };
  for (const auto& [prompt, offset] : shared) {
    std::vector<size_t> stored_at;
    for (const engine::PageRecord& page : engine::Forms().pages) {
      if (!page.hii_handle) continue;
      for (const ControlRecord& control : page.controls) {
        // The variable is checked first, so a question with the same prompt that is stored
        // elsewhere does not count.
        if (control.variable == engine::variable::kSetup &&
            engine::GetHiiString(page.hii_handle, control.prompt, "en-US") == prompt)
          stored_at.push_back(engine::GetQuestionVarOffset(control));
      }
    }
    // Exactly one offset is expected: a prompt that is not found leaves the list empty, and one
    // found twice gives two entries, and both fail.
    EXPECT_EQ(stored_at, std::vector{offset}) << fake::ToUtf8(prompt);
  }
}

TEST_F(BoardForms, OptimizedDefaultsBootTheInstalledSystemThenTheDisksThenTheNetwork) {
  // Six bytes are given and the other 27 are zero. A MAC address node has a 32-byte address field
  // and one byte for the interface type, 33 in all.
  constexpr uint8_t kMacAddressNode[33] = {0x52, 0x54, 0x00, 0x12, 0x34, 0x56};
  const DevicePath network =
      DevicePath{}.Append(DevicePathNode{efi::DevicePathKind::MacAddress, kMacAddressNode});
  // Added ahead of the installed system, so that an order which just followed the adding would put
  // the network first and fail.
  ASSERT_TRUE(board::kBootOptions.Add(u"UEFI HTTP", network));
  ASSERT_TRUE(
      board::kBootOptions.Add(u"Old system", fake::Drive::SataPath(5).AppendFile(u"\\os.efi")));
  BootToSetup();
  Press(Key::F5);
  ClickText(u"Ok");
  ClickText(u"Boot");
  EXPECT_EQ(ValueOf(u"Boot Option #1"), u"Old system");
  EXPECT_EQ(ValueOf(u"Boot Option #2"), u"UEFI: Hard Drive (64MB)");
  EXPECT_EQ(ValueOf(u"Boot Option #3"), u"UEFI: USB Drive (64MB)");
  EXPECT_EQ(ValueOf(u"Boot Option #4"), u"UEFI HTTP");
}

TEST_F(BoardForms, ADeletedBootOptionLeavesNvramAndTheList) {
  const DevicePath loader = fake::Drive::SataPath(5).AppendFile(u"\\os.efi");
  // Pins the number to 0, because the variable is looked up as Boot0000 further down.
  ASSERT_EQ(*board::kBootOptions.Add(u"Old system", loader), 0);
  BootToSetup();
  ClickText(u"Boot");
  ClickText(u"Delete Boot Option");
  ClickText(u"Select one");
  ClickText(u"Old system");
  EXPECT_TRUE(Shows(u"Boot Option Deleted Successfully"));
  Press(kEnter);

  EXPECT_FALSE(GetVariable(u"Boot0000", efi::kGlobalVariableGuid));
  ClickText(u"Select one");
  // Proves that the list is open again; without it, the absence of the old system could just mean
  // a closed list.
  EXPECT_TRUE(Shows(u"UEFI: USB Drive"));
  EXPECT_FALSE(Shows(u"Old system"));
}

}  // namespace
