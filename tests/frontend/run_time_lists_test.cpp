// The rows that stand for lists that exist only at run time: boot options, the boot-now entries.

#include "board/boot/load_options.h"
#include "engine/boot/legacy_dev_order.h"
#include "engine/forms/control_ifr.h"
#include "frontend/pages/special_lists.h"
#include "platform/format.h"
#include "platform/protocols/guids.h"
#include "platform/variable.h"
#include "tests/firmware/legacy_bios.h"
#include "tests/frontend/setup_fixture.h"

namespace {

using RunTimeLists = SetupTest;

const DevicePath kOldLoader = fake::Drive::SataPath(5).AppendFile(u"\\os.efi");

void HideBootOption(uint16_t number) {
  const String name = Format(u"Boot%04X", number);
  ByteVector option = *GetVariable(name, efi::kGlobalVariableGuid);
  option[0] |= board::LoadOption::kHidden;
  ASSERT_EQ(SetVariable(name, efi::kGlobalVariableGuid, kVariableStored, option), Status::Success);
}

TEST_F(RunTimeLists, AHiddenOptionHasNoRowAndLeavesNoGapInTheNumbers) {
  HideBootOption(*board::kBootOptions.Add(u"Vendor tool", kOldLoader));
  BootToSetup();
  ClickText(u"Boot");
  EXPECT_EQ(ValueOf(u"Boot Option #1"), u"UEFI: Hard Drive (64MB)");
  EXPECT_EQ(ValueOf(u"Boot Option #2"), u"UEFI: USB Drive (64MB)");
  EXPECT_FALSE(Shows(u"Boot Option #3"));
  EXPECT_FALSE(Shows(u"Vendor tool"));
  Screenshot("run_time_lists_boot");
}

TEST_F(RunTimeLists, ADeletedOptionLeavesTheListWhoseRowsStayInTheirPlace) {
  ASSERT_EQ(*board::kBootOptions.Add(u"Old system", kOldLoader), 0);
  BootToSetup();
  ClickText(u"Boot");
  EXPECT_EQ(ValueOf(u"Boot Option #1"), u"Old system");
  EXPECT_TRUE(Shows(u"Boot Option #3"));

  ClickText(u"Delete Boot Option");
  FocusRow(u"Delete Boot Option");
  Press(kEnter);
  ClickText(u"Old system");
  EXPECT_FALSE(GetVariable(u"Boot0000", efi::kGlobalVariableGuid));
  EXPECT_TRUE(Shows(u"Boot Option Deleted Successfully"));
  Press(kEnter);

  Press(Key::Escape);
  EXPECT_TRUE(FocusIsOn(u"Delete Boot Option"));
  EXPECT_EQ(ValueOf(u"Boot Option #1"), u"UEFI: Hard Drive (64MB)");
  EXPECT_EQ(ValueOf(u"Boot Option #2"), u"UEFI: USB Drive (64MB)");
  EXPECT_FALSE(Shows(u"Boot Option #3"));
  EXPECT_FALSE(Shows(u"Old system"));
  // The rows after the list are where they were.
  EXPECT_LT(Locate(u"Boot Option #2").y, Locate(u"Delete Boot Option").y);
  EXPECT_LT(Locate(u"Delete Boot Option").y, Locate(u"Fast Boot").y);
}

TEST_F(RunTimeLists, ADiscardAfterADeleteShowsOnlyTheOptionsThatExist) {
  ASSERT_EQ(*board::kBootOptions.Add(u"Old system", kOldLoader), 0);
  BootToSetup();
  Open(u"Boot", {u"Delete Boot Option", u"Select one", u"Old system"});
  Press(kEnter);
  Press(Key::Escape);
  Open(u"Exit", {u"Discard Changes"});
  ClickText(u"Ok");
  ClickText(u"Boot");
  EXPECT_EQ(ValueOf(u"Boot Option #1"), u"UEFI: Hard Drive (64MB)");
  EXPECT_EQ(ValueOf(u"Boot Option #2"), u"UEFI: USB Drive (64MB)");
  EXPECT_FALSE(Shows(u"Boot Option #3"));
  EXPECT_FALSE(GetVariable(u"Boot0000", efi::kGlobalVariableGuid));
}

// Two disks in one legacy group: the rows, the boot menu and the boot follow each device's own
// word of the group, however an edit has reordered the words.
TEST_F(RunTimeLists, ALegacyDeviceDisabledInSetupLeavesTheBootMenuAndTheOtherBoots) {
  fake::LegacyBios bios;
  bios.Describe(bios.AddDevice(efi::BbsDeviceType::HardDisk), "Legacy Alpha");
  bios.Describe(bios.AddDevice(efi::BbsDeviceType::HardDisk), "Legacy Beta");
  const auto hard_disks = std::to_underlying(efi::BbsDeviceType::HardDisk);
  ASSERT_TRUE(
      board::kBootOptions.Add(u"Hard disks", DevicePath{}.Append(efi::BbsNode{hard_disks, 0})));
  ByteVector groups;
  engine::AppendLegacyGroup(groups, {0, hard_disks, {0, 1}});
  ASSERT_EQ(SetVariable(u"LegacyDevOrder", kLegacyDevOrderGuid, kVariableStored, groups),
            Status::Success);

  BootToSetup();
  Open(u"Boot", {u"Hard Drive BBS Priorities"});
  EXPECT_EQ(ValueOf(u"Boot Option #1"), u"Legacy Alpha");
  EXPECT_EQ(ValueOf(u"Boot Option #2"), u"Legacy Beta");
  FocusRow(u"Boot Option #1");
  Press(kEnter);
  ClickText(u"Disabled");
  EXPECT_EQ(ValueOf(u"Boot Option #1"), u"Legacy Beta");
  Open(u"Exit", {u"Save Changes"});
  ClickText(u"Ok");

  Press(Key::F8);
  EXPECT_TRUE(Shows(u"Legacy Beta"));
  EXPECT_FALSE(Shows(u"Legacy Alpha"));
  Screenshot("run_time_lists_legacy_boot_menu");
  ClickText(u"Legacy Beta");
  ASSERT_FALSE(bios.priorities.empty());
  EXPECT_EQ(bios.priorities.front()[1], 0) << "Beta boots first";
  EXPECT_NE(bios.priorities.front()[0], 0);
}

// A template whose opcode ends its package is copied no further than that.
TEST_F(RunTimeLists, ATemplateAtTheEndOfItsFormsIsExpandedWithinThem) {
  BootToSetup();
  size_t templates = 0;
  for (const engine::PageRecord& page : engine::Forms().pages) {
    for (const engine::ControlRecord& control : page.controls) {
      if (!frontend::IsListTemplate(control)) continue;
      ++templates;
      engine::ControlRecord tight = control;
      engine::ReplaceControlOpcode(tight, control.opcode.BytesWithScope());
      const Bytes all = tight.ifr.bytes();
      const Bytes opcode = tight.opcode.BytesWithScope();
      ASSERT_EQ(all.data() + all.size(), opcode.data() + opcode.size());

      const auto items = frontend::ExpandSpecialControl(tight);
      EXPECT_EQ(items.size(), frontend::ExpandSpecialControl(control).size()) << page.form_id;
      // A choice gets options of its own; anything else stays as long as its template.
      for (const auto& item : items) {
        if (control.type == engine::ControlType::OneOf) continue;
        EXPECT_EQ(item->control.opcode.BytesWithScope().size(), opcode.size());
      }
    }
  }
  EXPECT_GE(templates, 8);
}

TEST_F(RunTimeLists, ABootOverrideBootsItsDevice) {
  BootToSetup();
  Open(u"Boot");
  // The first link under "Boot Override", after the row that ends the page's settings.
  FocusRow(u"Compatibility Support Module");
  Press(Key::Down);
  ASSERT_TRUE(FocusIsOn(u"UEFI: Hard Drive (64MB)"));
  Press(kEnter);
  ASSERT_EQ(booted.size(), 1);
  EXPECT_EQ(booted.front(), disk->Path());
}

TEST_F(RunTimeLists, ABootOverrideAsksToSaveAndResetAfterAChangeThatWantsIt) {
  BootToSetup();
  Open(u"Advanced", {u"CPU Configuration"});
  Click({691, Locate(u"Simultaneous Multithreading").y});
  Open(u"Boot");
  // The first link under "Boot Override", after the row that ends the page's settings.
  FocusRow(u"Compatibility Support Module");
  Press(Key::Down);
  ASSERT_TRUE(FocusIsOn(u"UEFI: Hard Drive (64MB)"));
  Press(kEnter);
  EXPECT_TRUE(booted.empty());
  EXPECT_TRUE(Shows(u"Save & reset"));
  Press(Key::Escape);
  EXPECT_TRUE(AdvancedFrameShown());
  EXPECT_TRUE(booted.empty());
}

}  // namespace
