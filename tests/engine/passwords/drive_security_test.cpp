#include "engine/passwords/drive_security.h"

#include "engine/strings/hii_strings.h"
#include "platform/protocol.h"
#include "resources/string_id.h"
#include "tests/engine/values_fixture.h"
#include "tests/support/ata_drive.h"

namespace engine {
namespace {

using test::AtaDrive;
using test::Control;
using Messages = std::vector<StringId>;

class DriveSecurityTest : public test::ValuesTest {
 protected:
  static constexpr ifr::QuestionId kUser = 1, kMaster = 2;
  static constexpr StringId kPrompt = StringId::EnterUserPassword;
  static constexpr StringId kWrong = StringId::InvalidPassword;

  void OpenDrivePage(size_t drive) {
    // clang-format off
    Publish(Begin()
      .Password({kUser, kDrives, 16}, 0, 32).End()
      .Password({kMaster, kDrives, 80}, 0, 32).End());
    // clang-format on
    SelectHddSecurityDrive(drive);
  }
  static HddSecurityPageData Page() {
    return ReadVariableValueAs<HddSecurityPageData>(variable::kDriveSecurity);
  }
};

TEST_F(DriveSecurityTest, LockedDriveIsUnlockedAndThenConnected) {
  AtaDrive open{u"Open"};
  AtaDrive drive{u"Vault 2000", "SECRET"};
  const efi::Handle driver = AtaDrive::AnnounceDrives();
  std::vector<efi::Handle> connected;
  firmware.handles.on_connect = [&](efi::Handle handle) {
    EXPECT_FALSE(drive.locked);
    connected.push_back(handle);
    return Status::Success;
  };
  upcalls.typed_lines = {u"guess", u"secret"};
  RegisterHddSecurityNotify();

  EXPECT_EQ(upcalls.password_messages, (Messages{kPrompt, kWrong, kPrompt}));
  ASSERT_EQ(upcalls.password_boxes.size(), 1);
  EXPECT_EQ(GetHiiString(upcalls.password_boxes[0]), u"Vault 2000");
  EXPECT_EQ(connected, (std::vector{open.handle, drive.handle}));
  EXPECT_TRUE(HasProtocol(driver, kHddSecurityMarkerGuid));
  EXPECT_TRUE(IsProtocolInstalled(kHddSecurityDoneGuid));
  EXPECT_EQ(Stored(variable::kDriveSecurity).at(0), 2);
  EXPECT_EQ(*drive.drive_count, 2);
}

TEST_F(DriveSecurityTest, EachDriveIsAskedForOnlyOnce) {
  AtaDrive first{u"First", "ONE"};
  upcalls.typed_lines = {u"a", u"b", u"c", u"two"};
  RegisterHddSecurityNotify();
  EXPECT_EQ(std::exchange(upcalls.password_messages, {}),
            (Messages{kPrompt, kWrong, kPrompt, kWrong, kPrompt, StringId::DriveIsLocked}));
  EXPECT_EQ(firmware.status_codes.back().second, 0x03051004);

  AtaDrive second{u"Second", "TWO"};
  AtaDrive worn{u"Worn", "THREE"};
  worn.attempts_left = 0;
  AtaDrive escaped{u"Escaped", "FOUR"};
  AtaDrive::AnnounceDrives();
  AtaDrive::AnnounceDrives();
  EXPECT_EQ(upcalls.password_messages, (Messages{kPrompt, StringId::PowerCycleToUnlockDrive,
                                                 kPrompt, StringId::DriveIsLocked}));
  EXPECT_TRUE(first.locked);
  EXPECT_FALSE(second.locked);
  EXPECT_EQ(TimesSignalled(kHddPromptEndGuid), 4);
}

TEST_F(DriveSecurityTest, NamesTellThePort) {
  AtaDrive ahci{u"Fast", "", AtaDrive::Bus::Ahci};
  AtaDrive ide{u"Slow", "", AtaDrive::Bus::Ide};
  EXPECT_EQ(GetHiiString(UpdateIdeSecDev(0)), u"P3:Fast");
  EXPECT_EQ(GetHiiString(UpdateIdeSecDev(1)), u"HDD1:Slow");
  EXPECT_EQ(UpdateIdeSecDev(2), StringId{});
}

TEST_F(DriveSecurityTest, PageSetsChecksAndDisablesAPassword) {
  AtaDrive other{u"Other"};
  AtaDrive drive{u"Drive"};
  RegisterHddSecurityNotify();
  OpenDrivePage(1);
  EXPECT_EQ(CheckHddPasswordAccess(Control(kUser)), Status::Unsupported);

  const String longest(kDrivePasswordLength, u'x');
  ASSERT_EQ(ApplyHddPasswordChange(Control(kUser), longest + u"y"), Status::Success);
  EXPECT_EQ(drive.user, std::string(kDrivePasswordLength, 'X'));
  RefreshHddSecurityVariable();
  EXPECT_TRUE(Page().enabled && Page().user_password_set && !Page().change_locked);
  EXPECT_EQ(CheckHddPasswordAccess(Control(kMaster)), Status::Unsupported);
  EXPECT_EQ(CheckHddPasswordAccess(Control(kUser), u"wrong"), Status::Unsupported);
  EXPECT_EQ(CheckHddPasswordAccess(Control(kUser), longest), Status::Success);

  EXPECT_EQ(ApplyHddPasswordChange(Control(kMaster), u"boss"), Status::Success);
  EXPECT_EQ(drive.master, "BOSS");
  EXPECT_EQ(ApplyHddPasswordChange(Control(kUser), u""), Status::Success);
  EXPECT_EQ(drive.user, "");
}

TEST_F(DriveSecurityTest, RefusedChangeIsAFailure) {
  RecordMessageBoxes();
  AtaDrive locked{u"Locked", "OLD"};
  AtaDrive frozen{u"Frozen"};
  frozen.frozen = true;
  RegisterHddSecurityNotify();
  OpenDrivePage(0);
  EXPECT_EQ(ApplyHddPasswordChange(Control(kUser), u"new"), Status::AccessDenied);
  SelectHddSecurityDrive(1);
  EXPECT_EQ(ApplyHddPasswordChange(Control(kUser), u"new"), Status::DeviceError);
  SelectHddSecurityDrive(2);
  EXPECT_EQ(ApplyHddPasswordChange(Control(kUser), u"new"), Status::NotFound);
  // Through the post manager, whose box is the graphical one while setup runs.
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_EQ(boxes.front().message, u"Setting password is not supported for this drive");
}

TEST_F(DriveSecurityTest, FreezingLeavesNoPasswordInMemory) {
  AtaDrive drive{u"Drive", "SECRET"};
  upcalls.typed_lines = {u"secret"};
  RegisterHddSecurityNotify();
  const HddSecurityEntry& entry = **drive.drive_table;
  ASSERT_STREQ(entry.password, "SECRET");

  FreezeLockAllDrives();
  EXPECT_TRUE(drive.frozen);
  EXPECT_EQ(ToVector(AsBytes(entry.password)), ByteVector(sizeof entry.password));

  AtaDrive late{u"Late", "LATE"};
  AtaDrive::AnnounceDrives();
  EXPECT_EQ(upcalls.password_boxes.size(), 1);
}

}  // namespace
}  // namespace engine
