// The rows that stand for lists that exist only at run time: boot options, the boot-now entries.

#include "board/boot/load_options.h"
#include "engine/boot/legacy_dev_order.h"
#include "engine/forms/control_ifr.h"
#include "frontend/pages/special_lists.h"
#include "platform/efi/component_name.h"
#include "platform/efi/driver_health.h"
#include "platform/format.h"
#include "platform/protocol.h"
#include "platform/protocols/guids.h"
#include "platform/variable.h"
#include "post/boot/driver_health.h"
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

  Press(Key::F7);  // F8 opens the boot menu from the Lumo page.
  Press(Key::F8);
  EXPECT_TRUE(Shows(u"Legacy Beta"));
  EXPECT_FALSE(Shows(u"Legacy Alpha"));
  Screenshot("run_time_lists_legacy_boot_menu");
  ClickText(u"Legacy Beta");
  ASSERT_FALSE(bios.priorities.empty());
  EXPECT_EQ(bios.priorities.front()[1], 0) << "Beta boots first";
  EXPECT_NE(bios.priorities.front()[0], 0);
}

// The choice that every boot row adds is in each language, so that rows built before a change of
// language speak the new one.
TEST_F(RunTimeLists, TheDisabledChoiceFollowsAChangeOfLanguage) {
  BootToSetup();
  ClickText(u"Boot");
  FocusRow(u"Boot Option #2");
  Press(kEnter);
  Press(Key::End);
  Press(kEnter);
  EXPECT_EQ(ValueOf(u"Boot Option #2"), u"Disabled");
  ClickText(u"English");
  ClickText(u"Deutsch");
  EXPECT_EQ(ValueOf(u"Startoption 2"), u"Deaktiviert");
  ClickText(u"Übersicht");
  ClickText(u"Start");
  EXPECT_EQ(ValueOf(u"Startoption 2"), u"Deaktiviert");
  Screenshot("boot_row_choices_de");
}

// The language row's texts move into the setup's own strings, each language with its own.
TEST_F(RunTimeLists, TheLanguageRowFollowsTheLanguageItChooses) {
  BootToSetup();
  ASSERT_TRUE(Shows(u"System Language"));
  FocusRow(u"System Language");
  Press(kEnter);
  ClickText(u"Deutsch");
  EXPECT_TRUE(Shows(u"Systemsprache"));
  EXPECT_FALSE(Shows(u"System Language"));
}

// The names on a switch, on the page shown and on one built before, are those of the new language.
TEST_F(RunTimeLists, SwitchesFollowAChangeOfLanguage) {
  BootToSetup();
  ClickText(u"Tuning");
  ClickText(u"Boot");
  EXPECT_EQ(ValueOf(u"Setup Prompt"), u"On");
  ClickText(u"English");
  ClickText(u"Deutsch");
  EXPECT_EQ(ValueOf(u"Setup-Hinweis"), u"Ein");
  ClickText(u"Tuning");
  EXPECT_TRUE(Shows(u"Ein"));
  EXPECT_FALSE(Shows(u"On"));
  Screenshot("tuning_switches_de");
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

// A driver that reports on two controllers of its own: one to repair, one that wants a reboot.
struct DiskDoctor {
  static inline efi::Handle driver = nullptr, left = nullptr, right = nullptr, spare = nullptr;
  static inline efi::HealthStatus left_status = efi::HealthStatus::RepairRequired;
  static inline int repairs = 0;

  static Status GetHealthStatus(efi::DriverHealthProtocol*, efi::Handle controller,
                                efi::Handle child, efi::HealthStatus* status, efi::HealthMessage**,
                                efi::HiiHandle*) {
    if (child) return Status::Unsupported;
    if (!controller || controller == right) {
      *status = efi::HealthStatus::RebootRequired;
    } else if (controller == spare) {
      *status = efi::HealthStatus::Failed;
    } else if (controller == left) {
      *status = left_status;
    } else {
      return Status::Unsupported;
    }
    return Status::Success;
  }
  static Status Repair(efi::DriverHealthProtocol*, efi::Handle controller, efi::Handle, void*) {
    if (controller != left) return Status::Unsupported;
    ++repairs;
    left_status = efi::HealthStatus::Healthy;
    return Status::Success;
  }
  static Status DriverName(efi::ComponentName2Protocol*, const char*, const char16_t** name) {
    *name = u"Disk Doctor";
    return Status::Success;
  }
  static Status ControllerName(efi::ComponentName2Protocol*, efi::Handle controller, efi::Handle,
                               const char*, const char16_t** name) {
    *name = controller == left ? u"Left Disk" : controller == right ? u"Right Disk" : u"Spare Disk";
    return Status::Success;
  }

  static inline efi::DriverHealthProtocol health{GetHealthStatus, Repair};
  static inline efi::ComponentName2Protocol names{{DriverName, ControllerName, "en-US"}};

  static void Install(fake::Firmware& firmware) {
    left_status = efi::HealthStatus::RepairRequired;
    repairs = 0;
    spare = nullptr;
    left = firmware.handles.AddDevice(DevicePath{}.Append(efi::PciNode{0, 12}));
    right = firmware.handles.AddDevice(DevicePath{}.Append(efi::PciNode{0, 13}));
    driver = nullptr;
    ASSERT_EQ(InstallProtocol(driver, &health), Status::Success);
    ASSERT_EQ(InstallProtocol(driver, &names), Status::Success);
  }
};

// The controllers are listed when the driver is chosen, while setup runs.
TEST_F(RunTimeLists, DriverHealthListsTheControllersAndActsOnTheirStates) {
  DiskDoctor::Install(firmware);
  BootToSetup();
  Open(u"Advanced", {u"Driver Health", u"Disk Doctor"});
  EXPECT_TRUE(Shows(u"Left Disk     Repair Required"));
  EXPECT_TRUE(Shows(u"Right Disk     Reboot Required"));
  Screenshot("driver_health_controllers");

  // Enter repairs once: the row then says what the driver says now.
  FocusRow(u"Left Disk     Repair Required");
  Press(kEnter);
  EXPECT_EQ(DiskDoctor::repairs, 1);
  EXPECT_TRUE(Shows(u"Left Disk     Healthy"));
  Press(kEnter);
  EXPECT_EQ(DiskDoctor::repairs, 1);

  ClickText(u"Right Disk");
  EXPECT_TRUE(Shows(u"Proceed with Sytem Reboot"));
  ClickText(u"Cancel");
  EXPECT_FALSE(WasReset());
  EXPECT_TRUE(Shows(u"Right Disk     Reboot Required"));
  ClickText(u"Right Disk");
  ClickText(u"Ok");
  EXPECT_TRUE(WasReset());
}

// A list that stands for more items than the shown page has rows for is built again.
TEST_F(RunTimeLists, AControllerThatTheListGainsWhileItIsShownGetsARow) {
  DiskDoctor::Install(firmware);
  BootToSetup();
  Open(u"Advanced", {u"Driver Health", u"Disk Doctor"});
  FocusRow(u"Right Disk     Reboot Required");
  EXPECT_FALSE(Shows(u"Spare Disk"));

  DiskDoctor::spare = firmware.handles.AddDevice(DevicePath{}.Append(efi::PciNode{0, 14}));
  post::RefreshDriverHealthList(0);
  RunFor(Milliseconds(1500));
  EXPECT_TRUE(Shows(u"Spare Disk     Failed"));
  EXPECT_TRUE(FocusIsOn(u"Right Disk     Reboot Required"));
}

}  // namespace
