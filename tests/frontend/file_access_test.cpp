#include "frontend/tools/file_access.h"

#include <optional>

#include "tests/firmware/drive.h"
#include "tests/firmware/firmware.h"
#include "tests/support/gtest.h"

namespace frontend {
namespace {

ByteVector Text(std::string_view text) { return {text.begin(), text.end()}; }

class FileAccess : public testing::Test {
 protected:
  fake::Firmware& firmware = fake::Firmware::Get();
  std::optional<fake::Drive> stick{std::in_place, fake::Drive::UsbPath(2), u"STICK"};
};

// ".." in a listing leads here: up by one folder, never above the volume's root.
TEST(ParentFolder, GoesUpOneFolderAndStaysAtTheRoot) {
  const struct {
    StringView path;
    StringView parent;
  } kCases[] = {
      {u"fs0:\\", u"fs0:\\"},
      {u"fs0:\\a\\", u"fs0:\\"},
      {u"fs12:\\a\\bc\\", u"fs12:\\a\\"},
      {u"fs0:\\a\\bc", u"fs0:\\a\\"},
      {u"", u""},
  };
  for (const auto& [path, parent] : kCases) EXPECT_EQ(ParentFolder(path), parent);
}

TEST_F(FileAccess, ReadsAWholeFileByItsPath) {
  stick->AddFile(u"\\dir\\bios.cap", Text("new image"));
  const std::vector<Volume> volumes = ListVolumes();
  auto file = OpenFileByPath(volumes, u"fs0:\\dir\\bios.cap", efi::FileMode::Read);
  ASSERT_TRUE(file);
  EXPECT_EQ(ToVector(ReadWholeFile(**file).View()), Text("new image"));

  firmware.faults.Fail("File.Read", Status::DeviceError);
  EXPECT_EQ(ReadWholeFile(**file).size(), 0u);
}

TEST_F(FileAccess, ListsFoldersAndTheFilesThatHoldAPattern) {
  stick->AddFile(u"\\updates\\bios.CAP.bak", Text("a"));
  stick->AddFile(u"\\updates\\old.cap", Text("bb"));
  stick->AddFile(u"\\updates\\mixed.Cap", Text("c"));
  stick->AddFile(u"\\updates\\notes.txt", Text("d"));
  stick->AddFile(u"\\updates\\inner\\x.cap", Text("e"));
  const std::vector<Volume> volumes = ListVolumes();

  const auto entries = ListDirectory(volumes, u"fs0:\\updates\\", u".cap", u".CAP");
  ASSERT_TRUE(entries);
  std::vector<String> names;
  for (const DirectoryEntry& entry : *entries) names.push_back(entry.name);
  EXPECT_EQ(names, (std::vector<String>{u"..", u"bios.CAP.bak", u"inner", u"old.cap"}));
  EXPECT_TRUE((*entries)[2].directory);
  EXPECT_EQ((*entries)[3].size, 2u);
  EXPECT_EQ((*entries)[3].modification_time.year, 2026);

  EXPECT_FALSE(ListDirectory(volumes, u"fs0:\\nowhere\\", u".cap", u".CAP"));
  const auto everything = ListDirectory(volumes, u"fs0:\\updates\\", u"", u"");
  ASSERT_TRUE(everything);
  EXPECT_EQ(everything->size(), 6u);
}

}  // namespace
}  // namespace frontend
