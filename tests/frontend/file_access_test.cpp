#include "frontend/tools/file_access.h"

#include <optional>

#include "platform/text.h"
#include "tests/firmware/drive.h"
#include "tests/firmware/firmware.h"
#include "tests/support/gtest.h"

namespace frontend {
namespace {

ByteVector Text(std::string_view text) { return {text.begin(), text.end()}; }

DevicePath UsbCdRomPath() {
  const uint8_t cd_rom[20] = {};
  return fake::Drive::UsbPath(3).Append(DevicePathNode{efi::DevicePathKind::CdRom, cd_rom});
}

class FileAccess : public testing::Test {
 protected:
  fake::Firmware& firmware = fake::Firmware::Get();
  std::optional<fake::Drive> disk{std::in_place, fake::Drive::SataPath(0), u"SYSTEM"};
  std::optional<fake::Drive> cd{std::in_place, UsbCdRomPath(), u"CD"};
  std::optional<fake::Drive> stick{std::in_place, fake::Drive::UsbPath(2), u"STICK"};
};

TEST_F(FileAccess, NamesVolumesByTheirPlaceAndUsbVolumesByTheirOrdinal) {
  stick->capacity = uint64_t{1} << 30;
  ASSERT_EQ(GetVolumeList(), Status::Success);
  const VolumeList& list = Volumes();

  ASSERT_EQ(list.volumes.size(), 3u);
  EXPECT_EQ(list.volumes[0].name, u"fs0:\\");
  EXPECT_EQ(list.volumes[0].label, u"fs0:\\ [64 MB]");
  EXPECT_FALSE(list.volumes[1].on_usb) << "a CD in a USB drive";
  EXPECT_TRUE(list.volumes[2].on_usb);
  ASSERT_EQ(list.usb_volumes, std::vector<size_t>{2});
  EXPECT_EQ(list.usb_labels[0], u"fs0:\\ [USB 1024 MB]");
  EXPECT_EQ(list.UsbName(0), u"fs2:\\");

  FreeVolumeList();
  EXPECT_TRUE(Volumes().Empty());
}

TEST_F(FileAccess, AVolumeWhoseLabelDoesNotFitIsListedWithoutItsSize) {
  disk.emplace(fake::Drive::SataPath(0), u"A LABEL TOO LONG FOR THE RECORD");
  ASSERT_EQ(GetVolumeList(), Status::Success);
  EXPECT_EQ(Volumes().volumes.back().label, u"fs2:\\");
}

TEST_F(FileAccess, WithoutVolumesTheListIsEmpty) {
  disk.reset();
  cd.reset();
  stick.reset();
  EXPECT_EQ(GetVolumeList(), Status::Unsupported);
  EXPECT_TRUE(Volumes().Empty());
}

TEST(VolumeNumber, IsReadFromTheNameBeforeTheColon) {
  const struct {
    StringView path;
    uint64_t number;
  } cases[] = {
      {u"fs12:\\dir\\file", 12}, {u"fs0:", 0},        {u"FS3:\\", 0},
      {u"fs 7:\\x", 7},          {u"fs4", 4},         {u"fs99999999999999999999:\\", UINT64_MAX},
      {u"fs2x:\\", 2},           {u"ffss5ss:\\a", 5},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseVolumeNumber(c.path), c.number) << Narrow(c.path);
}

TEST_F(FileAccess, ReadsAndWritesWholeFilesByTheirPath) {
  stick->AddFile(u"\\dir\\bios.cap", Text("new image"));
  ASSERT_EQ(GetVolumeList(), Status::Success);

  OpenFile file = OpenFileByPath(Volumes(), u"fs2:\\dir\\bios.cap", efi::FileMode::Read);
  ASSERT_TRUE(file);
  const PoolBuffer contents = ReadWholeFile(*file.get());
  EXPECT_EQ(ToVector(contents.View()), Text("new image"));
  file.Close();

  OpenFile written = OpenFileByPath(Volumes(), u"fs2:\\out.txt", kCreateReadWrite);
  ASSERT_TRUE(written);
  EXPECT_EQ(WriteFileBuffer(*written.get(), Text("12345")), 5u);
  written.Close();
  ASSERT_TRUE(stick->FindFile(u"\\out.txt"));
  EXPECT_EQ(*stick->FindFile(u"\\out.txt"), Text("12345"));
  EXPECT_EQ(stick->OpenFiles(), 0u);

  EXPECT_FALSE(OpenFileByPath(Volumes(), u"fs3:\\dir\\bios.cap", efi::FileMode::Read));
  EXPECT_FALSE(OpenFileByPath(Volumes(), u"fs2:\\missing", efi::FileMode::Read));
  EXPECT_FALSE(OpenFileByPath(VolumeList{}, u"fs0:\\", efi::FileMode::Read));
}

TEST_F(FileAccess, FailuresToReadOrWriteGiveNothing) {
  stick->AddFile(u"\\bios.cap", Text("image"));
  ASSERT_EQ(GetVolumeList(), Status::Success);
  OpenFile file = OpenFileByPath(Volumes(), u"fs2:\\bios.cap", kCreateReadWrite);
  ASSERT_TRUE(file);

  firmware.faults.Fail("File.Read", Status::DeviceError);
  EXPECT_EQ(ReadWholeFile(*file.get()).size(), 0u);
  firmware.faults.Fail("File.Write", Status::DeviceError);
  EXPECT_EQ(WriteFileBuffer(*file.get(), Text("other")), 0u);
}

TEST_F(FileAccess, ListsFoldersAndTheFilesThatHoldAPattern) {
  stick->AddFile(u"\\updates\\bios.CAP.bak", Text("a"));
  stick->AddFile(u"\\updates\\old.cap", Text("bb"));
  stick->AddFile(u"\\updates\\mixed.Cap", Text("c"));
  stick->AddFile(u"\\updates\\notes.txt", Text("d"));
  stick->AddFile(u"\\updates\\inner\\x.cap", Text("e"));
  ASSERT_EQ(GetVolumeList(), Status::Success);

  const auto entries = ListDirectory(Volumes(), u"fs2:\\updates\\", u".cap", u".CAP");
  ASSERT_TRUE(entries);
  std::vector<String> names;
  for (const DirectoryEntry& entry : *entries) names.push_back(entry.name);
  EXPECT_EQ(names, (std::vector<String>{u"..", u"bios.CAP.bak", u"inner", u"old.cap"}));
  EXPECT_TRUE((*entries)[2].directory);
  EXPECT_EQ((*entries)[3].size, 2u);
  EXPECT_EQ((*entries)[3].modification_time.year, 2026);

  EXPECT_FALSE(ListDirectory(Volumes(), u"fs2:\\nowhere\\", u".cap", u".CAP"));
  const auto everything = ListDirectory(Volumes(), u"fs2:\\updates\\", u"", u"");
  ASSERT_TRUE(everything);
  EXPECT_EQ(everything->size(), 6u);
}

}  // namespace
}  // namespace frontend
