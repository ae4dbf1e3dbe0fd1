// The files that pictures and fonts are read from, and the cache that keeps what was decoded.
#include <algorithm>

#include "platform/format.h"
#include "platform/protocol.h"
#include "resources/built_in_font.h"
#include "tests/firmware/drive.h"
#include "tests/toolkit/support/desktop_test.h"
#include "toolkit/core/assets/image_cache.h"
#include "toolkit/core/assets/port_file.h"

namespace test {
namespace {

using namespace toolkit;

Bytes TextBytes(std::string_view text) { return ElementBytes(text); }

// The position among the handles that carry a file system is the number used in names such as
// "fs1:\". A drive that is not listed yields the number of volumes.
size_t VolumeIndex(const fake::Drive& drive) {
  const std::vector<efi::Handle> volumes = LocateHandles<efi::SimpleFileSystemProtocol>();
  return std::find(volumes.begin(), volumes.end(), drive.Handle()) - volumes.begin();
}

// A name that cannot be opened gives no value. A read that falls short gives a text of its own, so
// that a failed comparison tells the two apart.
std::optional<std::string> Contents(std::string_view name) {
  std::optional<PortFile> file = PortFileOpenForRead(name);
  if (!file) return std::nullopt;
  std::string text(file->size, '\0');
  if (PortFileRead(*file, {reinterpret_cast<uint8_t*>(text.data()), text.size()}) != text.size()) {
    return "(short read)";
  }
  return text;
}

class PortFileTest : public testing::Test {
 protected:
  fake::Firmware& firmware = fake::Firmware::Get();
  // Members are built in the order of declaration, so this drive is installed before the second
  // one.
  fake::Drive first{fake::Drive::UsbPath(5), u"FIRST"};
  fake::Drive second{fake::Drive::UsbPath(6), u"SECOND"};
};

TEST_F(PortFileTest, NamesAreSoughtOnTheNamedVolumeAndThenOnEachInTurn) {
  // The cases below depend on this order: a name without a volume must meet the first drive's file
  // before the second's.
  ASSERT_LT(VolumeIndex(first), VolumeIndex(second));
  first.AddFile(u"\\both.bin", TextBytes("on the first"));
  second.AddFile(u"\\both.bin", TextBytes("on the second"));
  second.AddFile(u"\\only.bin", TextBytes("only on the second"));
  const std::string volume = Format("fs%u:\\", static_cast<unsigned>(VolumeIndex(second)));

  const struct {
    std::string name;
    std::optional<std::string> contents;
  } cases[] = {
      {"file://both.bin", "on the first"},
      {"FILE://both.bin", "on the first"},
      {"File://only.bin", "only on the second"},
      {"file://" + volume + "both.bin", "on the second"},
      {"file://" + volume, std::nullopt},
      {"file://missing.bin", std::nullopt},
      {"both.bin", std::nullopt},
      {"file:/both.bin", std::nullopt},
      {"droidsans.ttf", std::nullopt},
  };
  // The scheme is accepted in either case. Without a volume the drives are tried in turn, so
  // only.bin is found on the second after the first lacks it. A volume without a file name, a bare
  // name and a single slash open nothing.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Contents(c.name), c.contents);
  }
  // Files are closed when the PortFile inside Contents goes out of scope, after failed look-ups as
  // well.
  EXPECT_EQ(first.OpenFiles() + second.OpenFiles(), 0u);
}

TEST_F(PortFileTest, ReadsAndSeeksStayInsideTheFile) {
  second.AddFile(u"\\ten.bin", TextBytes("0123456789"));
  const std::string on_volume = "file://ten.bin";
  // Runs the same checks on the font held in memory and on a file from a drive. The views do not
  // own their text, so on_volume has to outlive the loop.
  for (const std::string_view name : {std::string_view{kBuiltInFontName}, {on_volume}}) {
    SCOPED_TRACE(name);
    std::optional<PortFile> file = PortFileOpenForRead(name);
    ASSERT_TRUE(file);
    const uint64_t size = file->size;
    EXPECT_EQ(size, name == kBuiltInFontName ? BuiltInFontFile().size() : 10u);

    uint8_t buffer[4] = {};
    // A seek before the start or beyond the end is refused and must leave the position where it
    // was.
    EXPECT_EQ(PortFileSeek(*file, -1, SeekOrigin::Current), Status::InvalidParameter);
    EXPECT_EQ(PortFileSeek(*file, static_cast<int64_t>(size) + 1, SeekOrigin::Start),
              Status::InvalidParameter);
    EXPECT_EQ(file->position, 0u);

    ASSERT_EQ(PortFileSeek(*file, static_cast<int64_t>(size) - 2, SeekOrigin::Start),
              Status::Success);
    // An empty file member marks the copy in memory. Asking it for 4 bytes with 2 left returns
    // nothing and must not move the position, or the read of 2 below would fail.
    if (!file->file) EXPECT_EQ(PortFileRead(*file, buffer), 0u);  // All or nothing in memory.
    EXPECT_EQ(PortFileRead(*file, {buffer, 2}), 2u);
    EXPECT_EQ(file->position, size);

    // The end itself is a valid position, where a read gives 0 bytes.
    ASSERT_EQ(PortFileSeek(*file, 0, SeekOrigin::End), Status::Success);
    EXPECT_EQ(PortFileRead(*file, {buffer, 1}), 0u);
    ASSERT_EQ(PortFileSeek(*file, -3, SeekOrigin::Current), Status::Success);
    // Counted back from the end: 7 for the file of ten bytes.
    EXPECT_EQ(file->position, size - 3);
  }
}

// The cache lives as long as the process, so every case names pictures of its own.
class ImageCacheTest : public DesktopTest {
 protected:
  // Counts how often an image was asked for. A picture served from the cache adds no request,
  // which is how the cases tell a hit from a new load.
  size_t RequestsFor(uint16_t id) const {
    return std::ranges::count(images.requests, id, &FakeImages::Request::id);
  }

  fake::Drive drive{fake::Drive::UsbPath(7), u"PICTURES"};
};

TEST_F(ImageCacheTest, APathIsDecodedOnceAndAFailedOneIsTriedAgain) {
  drive.AddFile(u"\\cached.bmp", SolidBmp(3, 2, gfx::kWhite));
  const gfx::Bitmap* cached = LoadImageByPath("file://cached.bmp");
  ASSERT_NE(cached, GetPlaceholderImage());
  // The file changes on the drive, yet the same bitmap with the old width of 3 comes back, so the
  // path was not read again.
  drive.AddFile(u"\\cached.bmp", SolidBmp(5, 5, gfx::kBlack));
  EXPECT_EQ(LoadImageByPath("file://cached.bmp"), cached);
  EXPECT_EQ(cached->width(), 3);

  // A failure yields the placeholder but is not remembered, so the same path works as soon as the
  // file exists.
  EXPECT_EQ(LoadImageByPath("file://later.bmp"), GetPlaceholderImage());
  drive.AddFile(u"\\later.bmp", SolidBmp(4, 1, gfx::kWhite));
  const gfx::Bitmap* later = LoadImageByPath("file://later.bmp");
  ASSERT_NE(later, GetPlaceholderImage());
  EXPECT_EQ(later->width(), 4);

  // The file starts like a bitmap but has no usable header. Decoding must fail without leaving the
  // file open.
  drive.AddFile(u"\\damaged.bmp", TextBytes("BM and nothing more"));
  EXPECT_EQ(LoadImageByPath("file://damaged.bmp"), GetPlaceholderImage());
  EXPECT_EQ(drive.OpenFiles(), 0u);
}

TEST_F(ImageCacheTest, AnIdNamesOneImageWhicheverSetComesWithIt) {
  constexpr Guid kOneSet{"4B6B0E1C-55B5-4E0B-9C8F-0A8D2A7E6F01"};
  constexpr Guid kOtherSet{"4B6B0E1C-55B5-4E0B-9C8F-0A8D2A7E6F02"};
  constexpr uint16_t kShared = 61001;
  constexpr uint16_t kMissing = 61002;
  images.AddSolid(kShared, 6, 6, gfx::kWhite);

  const gfx::Bitmap* shared = LoadImageById(kOneSet, kShared);
  ASSERT_NE(shared, GetPlaceholderImage());
  // The set differs but the id is the same, so the same bitmap is returned and the source sees one
  // request in total.
  EXPECT_EQ(LoadImageById(kOtherSet, kShared), shared);
  EXPECT_EQ(RequestsFor(kShared), 1u);

  EXPECT_EQ(LoadImageById(kOneSet, kMissing), GetPlaceholderImage());
  images.AddSolid(kMissing, 2, 2, gfx::kWhite);
  EXPECT_NE(LoadImageById(kOneSet, kMissing), GetPlaceholderImage());
  // The failed attempt and the successful one each reached the source.
  EXPECT_EQ(RequestsFor(kMissing), 2u);
}

TEST_F(ImageCacheTest, FramesOfTheGaugesAreFetchedByTheirIndex) {
  const struct {
    uint16_t id;
    std::optional<uint32_t> frame;
  } cases[] = {
      {2384, std::nullopt},
      {2385, 0},
      {2400, 15},
      {2414, 29},
      {2415, 0},
      {2420, 5},
      {2444, 29},
      {2445, std::nullopt},
      {2500, std::nullopt},
  };
  // Two runs of thirty ids map to frames 0 to 29: 2400 - 2385 = 15 and 2420 - 2415 = 5. The ids
  // just outside the runs, 2384 and 2445, are requested without a frame.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    images.requests.clear();
    // No picture is registered for these ids, so decoding fails; what counts is the request it
    // left behind.
    EXPECT_FALSE(DecodeResourceImage(Guid{}, c.id));
    EXPECT_EQ(images.requests, (std::vector<FakeImages::Request>{{c.id, c.frame}}));
  }
}

TEST_F(ImageCacheTest, PixelsReplaceTheImageOfTheirKeyWhichFirmwareFilesShare) {
  constexpr Guid kPanel{"7F3C1A55-0D2E-4C61-8B0A-3E5F6D7C8B01"};
  constexpr Guid kFile{"7F3C1A55-0D2E-4C61-8B0A-3E5F6D7C8B02"};
  const std::vector<gfx::Pixel> red(4, gfx::Argb(0xFF, 0xFF, 0, 0));
  const std::vector<gfx::Pixel> blue(4, gfx::Argb(0xFF, 0, 0, 0xFF));

  EXPECT_EQ(LoadImageFromPixels({}, 2, 2, kPanel), GetPlaceholderImage());
  // Reads the pixel before the next call replaces the image under this key. Row 1 starts at the
  // third of the four pixels.
  EXPECT_EQ(*LoadImageFromPixels(ElementBytes(red), 2, 2, kPanel)->Row(1), red[0]);
  const gfx::Bitmap* replaced = LoadImageFromPixels(ElementBytes(blue), 2, 2, kPanel);
  EXPECT_EQ(*replaced->Row(1), blue[0]);
  // Id 0 together with the key finds the image made from pixels.
  EXPECT_EQ(LoadImageById(kPanel, 0), replaced);

  EXPECT_EQ(LoadImageById(kFile, 0), GetPlaceholderImage());
  // The same kind of look-up falls back to a file in the firmware volume, and the placeholder
  // returned before is not kept.
  firmware.volume.Add(kFile, efi::SectionType::Raw, SolidBmp(8, 3, gfx::kWhite));
  const gfx::Bitmap* file = LoadImageById(kFile, 0);
  ASSERT_NE(file, GetPlaceholderImage());
  EXPECT_EQ(file->height(), 3);
}

}  // namespace
}  // namespace test
