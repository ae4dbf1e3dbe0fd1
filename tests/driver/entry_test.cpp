// The driver's entry: all of its protocols on one handle, or none of them.

#include "driver/entry.h"

#include "board/board.h"
#include "board/guids.h"
#include "engine/forms/setup_data_format.h"
#include "engine/strings/hii_strings.h"
#include "platform/byte_writer.h"
#include "platform/format.h"
#include "platform/protocol.h"
#include "platform/protocols/post_manager.h"
#include "platform/protocols/setup_status.h"
#include "tests/firmware/firmware.h"
#include "tests/support/gtest.h"
#include "tests/support/paths.h"

namespace {

// One test adds this file to the volume with a damaged body.
constexpr Guid kDamagedDriverFile{"6D1C7E0A-3B52-4F8E-9A14-C2E5B7D90F33"};
// No test adds this one, so looking it up must fail with NotFound.
constexpr Guid kMissingDriverFile{"0B8E4F61-9C2D-4A73-8E05-17D3A6C4B2E9"};

// Stands for the firmware's own browser, which the driver takes the place of.
efi::FormBrowser2Protocol stock_browser{};

// Puts the board's volume, its services and the stock browser in place before the entry runs, so a
// test calls SetupEngineEntry and then one of the two checks below.
class DriverEntry : public testing::Test {
 protected:
  DriverEntry() {
    EXPECT_EQ(firmware.volume.AddImage(test::ReadFile(test::GeneratedPath("board/volume.fv"))),
              Status::Success);
    firmware.SetDriverFile(board::kSetupDriverFileGuid);
    firmware.AttachDriverStrings();
    EXPECT_EQ(board::InstallServices(), Status::Success);
    EXPECT_EQ(InstallProtocol(&stock_browser), Status::Success);
    // Counted last, so that whatever the setup above registered belongs to the baseline and the
    // checks see just what the entry adds.
    package_lists_before_ = firmware.hii.ListCount();
  }

  void ExpectAllInstalled() const {
    const auto handles = LocateHandles<PostManagerProtocol>();
    // ASSERT and not EXPECT, because front() below needs a non-empty list.
    ASSERT_EQ(handles.size(), 1u);
    // Comparing the whole lists shows two things: the browser sits on the driver's handle, and the
    // stock browser is gone from its own.
    EXPECT_EQ(LocateHandles<efi::FormBrowser2Protocol>(), handles);
    EXPECT_TRUE(HasProtocol(handles.front(), LogoInvalidateProtocol::kGuid));
    EXPECT_TRUE(IsProtocolInstalled(SetupStatusProtocol::kGuid));
    EXPECT_NE(engine::EngineHiiHandle(), nullptr);
    EXPECT_EQ(firmware.hii.ListCount(), package_lists_before_ + 1);
  }

  // The counterpart of ExpectAllInstalled for a failed entry. An absent driver is not enough: the
  // stock browser must be back.
  void ExpectNothingLeft() const {
    EXPECT_TRUE(LocateHandles<PostManagerProtocol>().empty());
    EXPECT_TRUE(LocateHandles<LogoInvalidateProtocol>().empty());
    EXPECT_FALSE(IsProtocolInstalled(SetupStatusProtocol::kGuid));
    // The first check proves that the stock browser answers again, the second that no other
    // browser is left beside it.
    EXPECT_EQ(LocateProtocol<efi::FormBrowser2Protocol>(), &stock_browser);
    EXPECT_EQ(LocateHandles<efi::FormBrowser2Protocol>().size(), 1u);
    EXPECT_EQ(engine::EngineHiiHandle(), nullptr);
    EXPECT_EQ(firmware.hii.ListCount(), package_lists_before_);
  }

  fake::Firmware& firmware = fake::Firmware::Get();

 private:
  size_t package_lists_before_ = 0;
};

TEST_F(DriverEntry, InstallsItsProtocolsOnOneHandleInPlaceOfTheFirmwaresBrowser) {
  ASSERT_EQ(SetupEngineEntry(firmware.image), Status::Success);
  ExpectAllInstalled();
}

TEST_F(DriverEntry, WithoutItsFormsModelLeavesNothingBehind) {
  firmware.SetDriverFile(kMissingDriverFile);
  EXPECT_EQ(SetupEngineEntry(firmware.image), Status::NotFound);
  ExpectNothingLeft();
}

TEST_F(DriverEntry, WithADamagedFormsModelLeavesNothingBehind) {
  const ByteVector garbage(64, 0xE7);
  // The section starts with the GUID of the setup data and just the 64 bytes after it are garbage,
  // so the contents are at fault and not the lookup.
  firmware.volume.Add(
      kDamagedDriverFile, efi::SectionType::FreeformSubtypeGuid,
      ByteWriter{}.Write(engine::setup_data::kSectionGuid).WriteBytes(garbage).View());
  firmware.SetDriverFile(kDamagedDriverFile);
  EXPECT_TRUE(Failed(SetupEngineEntry(firmware.image)));
  ExpectNothingLeft();
}

TEST_F(DriverEntry, WhenConsoleNotificationsCannotBeHadLeavesNothingBehind) {
  firmware.faults.Fail("RegisterProtocolNotify", Status::OutOfResources);
  EXPECT_EQ(SetupEngineEntry(firmware.image), Status::OutOfResources);
  // Lifted before the checks, which then run against firmware without an armed fault.
  firmware.faults.Mend("RegisterProtocolNotify");
  ExpectNothingLeft();
}

// Whichever of its protocols cannot be installed, the firmware is told, and the handle database is
// left as the entry found it.
class FailedInstall : public DriverEntry, public testing::WithParamInterface<Guid> {};

TEST_P(FailedInstall, IsReportedAndUndone) {
  // The fault's name carries the protocol's GUID, so installing the other protocols still works.
  const std::string service = Format("InstallProtocolInterface %G", GetParam());
  // Skips no call and fails one. A later installation of the same protocol succeeds, which matters
  // if the stock browser has to be put back.
  firmware.faults.Fail(service, Status::OutOfResources, 0, 1);
  EXPECT_EQ(SetupEngineEntry(firmware.image), Status::OutOfResources);
  ExpectNothingLeft();
}

INSTANTIATE_TEST_SUITE_P(EachProtocol, FailedInstall,
                         testing::Values(PostManagerProtocol::kGuid,
                                         efi::FormBrowser2Protocol::kGuid,
                                         LogoInvalidateProtocol::kGuid));

}  // namespace
