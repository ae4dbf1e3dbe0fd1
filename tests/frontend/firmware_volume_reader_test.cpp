#include "frontend/tools/firmware_volume_reader.h"

#include "platform/byte_reader.h"
#include "platform/byte_writer.h"
#include "platform/protocols/flash.h"
#include "tests/firmware/firmware.h"
#include "tests/support/gtest.h"
#include "tests/support/paths.h"
#include "tests/support/volume_builder.h"

namespace frontend {
namespace {

using efi::FileType;
using efi::SectionType;
using test::volume::File;
using test::volume::Section;
using test::volume::StoredSection;
using test::volume::Volume;

constexpr Guid kWanted{"5B1F3C0E-8E21-4D6A-9C5B-0F7E2A9D4C31"};
constexpr Guid kOther = test::volume::kExtensionName;
constexpr std::string_view kDriverStandIn = "the flash driver's stand-in";

ByteVector Text(std::string_view text) { return {text.begin(), text.end()}; }

ByteVector DriverFile(const Guid& name = kWanted) {
  return File(name, FileType::Driver, {Section(SectionType::Pe32, Text("code"))});
}

Result<String> FoundText(FirmwareVolumeReader& reader, Bytes image,
                         SectionType type = SectionType::Pe32) {
  const FoundSection found = TRY(reader.FindFfsFileSection(image, kWanted, type));
  const Bytes data = found.Data();
  return String(data.begin(), data.end());
}

ByteVector GeneratedImage(std::string_view name) {
  ByteVector image = test::ReadFile(test::GeneratedPath("update_images/" + std::string{name}));
  const auto header = ReadAt<FirmwareCapsuleHeader>(image);
  if (header && header->guid == kFirmwareCapsuleHeaderGuid)
    image.erase(image.begin(), image.begin() + header->image_offset);
  return image;
}

// Decoded sections live in pool memory, which the fake firmware keeps.
class FirmwareVolumeReaderTest : public testing::Test {
 protected:
  fake::Firmware& firmware = fake::Firmware::Get();
};

TEST_F(FirmwareVolumeReaderTest, FindsTheFlashDriverInEveryPackingOfTheGenerator) {
  for (const char* name : {"plain_plain.cap", "stored_plain.cap", "lzma_plain.cap",
                           "nested_plain.cap", "nested_capsule.cap", "lzma_capsule.cap"}) {
    const ByteVector image = GeneratedImage(name);
    FirmwareVolumeReader reader;
    const auto found = reader.FindFfsFileSection(image, kFlashDriverFileGuid, SectionType::Pe32);
    ASSERT_TRUE(found) << name << ": " << Format("%r", found.error());
    const Bytes data = found->Data();
    EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()),
              kDriverStandIn)
        << name;
  }
}

TEST_F(FirmwareVolumeReaderTest, StepsThroughTheImageByFourKilobytesAndFromVolumeToVolume) {
  FirmwareVolumeReader reader;
  const ByteVector volume = Volume({DriverFile()});

  ByteVector at_64k(0x10000, 0);
  at_64k.insert(at_64k.end(), volume.begin(), volume.end());
  EXPECT_EQ(FoundText(reader, at_64k).value_or(u""), u"code");

  ByteVector unaligned(100, 0);
  unaligned.insert(unaligned.end(), volume.begin(), volume.end());
  EXPECT_EQ(FoundText(reader, unaligned).error(), Status::NotFound);

  ByteVector following = Volume({DriverFile(kOther)});
  following.resize(following.size() + 8, 0xFF);  // The next volume is not on a 4 KB step.
  const ByteVector second = Volume({DriverFile()});
  const ByteVector lead = following;
  following.insert(following.end(), second.begin(), second.end());
  EXPECT_NE(lead.size() % 4096, 0u);
  EXPECT_EQ(FoundText(reader, following).error(), Status::NotFound)
      << "the second volume neither follows the first directly nor sits on a step";
  ByteVector adjoining = Volume({DriverFile(kOther)});
  adjoining.insert(adjoining.end(), second.begin(), second.end());
  EXPECT_EQ(FoundText(reader, adjoining).value_or(u""), u"code");

  // The steps are the image's own 4 KB boundaries, whatever the length of a volume before them.
  ByteVector on_the_next_step = Volume({DriverFile(kOther)});
  ASSERT_NE(on_the_next_step.size() % 4096, 0u);
  on_the_next_step.resize(AlignUp(on_the_next_step.size(), 4096), 0xFF);
  on_the_next_step.insert(on_the_next_step.end(), second.begin(), second.end());
  EXPECT_EQ(FoundText(reader, on_the_next_step).value_or(u""), u"code");
}

TEST_F(FirmwareVolumeReaderTest, ReadsHeadersAsTheirLengthsSay) {
  FirmwareVolumeReader reader;
  EXPECT_EQ(FoundText(reader, Volume({DriverFile()}, 72)).value_or(u""), u"code")
      << "files follow the extended header";
  const ByteVector large =
      File(kWanted, FileType::Driver, {Section(SectionType::Pe32, Text("big"))},
           /*large=*/true);
  EXPECT_EQ(FoundText(reader, Volume({large})).value_or(u""), u"big");

  // A section whose 24-bit size is all ones has a 32-bit size after its header.
  ByteVector extended = ByteWriter{}.Write(uint32_t{0x10FFFFFF}).Write(uint32_t{12}).Take();
  extended.insert(extended.end(), {'l', 'o', 'n', 'g'});
  EXPECT_EQ(FoundText(reader, Volume({File(kWanted, FileType::Driver, {extended})})).value_or(u""),
            u"long");
}

TEST_F(FirmwareVolumeReaderTest, OpensEncapsulationsWhereItCan) {
  const ByteVector inner_volume = Volume({DriverFile()});
  const ByteVector nested =
      Volume({File(kOther, FileType::VolumeImage,
                   {StoredSection(Section(SectionType::VolumeImage, inner_volume))})});
  FirmwareVolumeReader reader;
  EXPECT_EQ(FoundText(reader, nested).value_or(u""), u"code");

  const ByteVector guided_header =
      ByteWriter{}.Write(kOther).Write(uint16_t{24}).Write(uint16_t{1}).Take();
  ByteVector guided_data = guided_header;
  const ByteVector payload = Section(SectionType::Pe32, Text("sealed"));
  guided_data.insert(guided_data.end(), payload.begin(), payload.end());
  const ByteVector guided_only =
      Volume({File(kWanted, FileType::Driver, {Section(SectionType::GuidDefined, guided_data)})});
  EXPECT_EQ(FoundText(reader, guided_only).error(), Status::NotFound) << "no decoder";

  Guid asked_for{};
  FirmwareVolumeReader with_decoder{
      {.guid_defined = [&](const Guid& definition, Bytes section) -> Result<PoolBuffer> {
        asked_for = definition;
        auto copy = TRY(PoolBuffer::Allocate(section.size() - 24));
        std::copy(section.begin() + 24, section.end(), copy.data());
        return copy;
      }}};
  EXPECT_EQ(FoundText(with_decoder, guided_only).value_or(u""), u"sealed");
  EXPECT_EQ(asked_for, kOther);

  const ByteVector standard = Volume({File(
      kWanted, FileType::Driver,
      {Section(
          SectionType::Compression,
          ByteWriter{}.Write(uint32_t{12}).Write(uint8_t{1}).WriteBytes(Text("packed")).Take())})});
  EXPECT_EQ(FoundText(reader, standard).error(), Status::NotFound) << "no standard decoder";
  FirmwareVolumeReader with_standard{{.standard = [](Bytes packed) -> Result<PoolBuffer> {
    EXPECT_EQ(ToVector(packed), Text("packed"));
    const ByteVector unpacked = Section(SectionType::Pe32, Text("unpacked"));
    auto buffer = TRY(PoolBuffer::Allocate(unpacked.size()));
    std::copy(unpacked.begin(), unpacked.end(), buffer.data());
    return buffer;
  }}};
  EXPECT_EQ(FoundText(with_standard, standard).value_or(u""), u"unpacked");
}

TEST_F(FirmwareVolumeReaderTest, RefusesDamageWithoutReadingPastItOrLooping) {
  const ByteVector good = Volume({DriverFile()});
  const size_t file = 72;  // Where the driver's file header starts.
  const struct {
    const char* name;
    size_t offset;
    ByteVector bytes;
  } cases[] = {
      {"file of size 0", file + 20, {0, 0, 0}},
      {"file past the volume", file + 20, {0, 0, 0x10}},
      {"section of size 0", file + 24, {0, 0, 0}},
      {"section past its file", file + 24, {0xFF, 0x0F, 0}},
      {"volume longer than the image", 32, {0, 0, 0, 1}},
      {"header longer than the volume", 48, {0xFF, 0x7F}},
  };
  for (const auto& c : cases) {
    ByteVector image = good;
    std::copy(c.bytes.begin(), c.bytes.end(), image.begin() + c.offset);
    FirmwareVolumeReader reader;
    const auto found = reader.FindFfsFileSection(image, kWanted, SectionType::Pe32);
    EXPECT_FALSE(found) << c.name;
    EXPECT_NE(found.error(), Status::NotFound) << c.name;
  }
}

TEST_F(FirmwareVolumeReaderTest, LimitsHowDeepEncapsulationsGo) {
  ByteVector sections = Section(SectionType::Pe32, Text("deep"));
  for (int i = 0; i < 40; ++i) sections = StoredSection(sections);
  FirmwareVolumeReader reader;
  EXPECT_FALSE(reader.FindSection(sections, SectionType::Pe32));

  sections = Section(SectionType::Pe32, Text("shallow"));
  for (unsigned i = 0; i < FirmwareVolumeReader::kMaxDepth; ++i) sections = StoredSection(sections);
  EXPECT_TRUE(reader.FindSection(sections, SectionType::Pe32));
}

TEST_F(FirmwareVolumeReaderTest, AShortOrBrokenLzmaSectionIsAFailureOfItsOwn) {
  ByteVector short_lzma = Section(
      SectionType::Compression, ByteWriter{}.Write(uint32_t{4}).Write(uint8_t{2}).Fill(13).Take());
  FirmwareVolumeReader reader;
  EXPECT_EQ(reader.ExtractSection(short_lzma, SectionType::Pe32).error(), Status::InvalidParameter);

  // Every cut of a real image fails or finds the driver whole, and never reads past the cut.
  const ByteVector image = GeneratedImage("nested_plain.cap");
  for (size_t cut = 0; cut < 0x1000; cut += 7) {
    const ByteVector truncated(image.begin(), image.begin() + cut);
    const auto found =
        reader.FindFfsFileSection(truncated, kFlashDriverFileGuid, SectionType::Pe32);
    if (found) EXPECT_EQ(found->Data().size(), kDriverStandIn.size()) << cut;
  }
  ByteVector corrupt = image;
  for (size_t i = 200; i < 400; ++i) corrupt[i] ^= 0x5A;
  EXPECT_FALSE(reader.FindFfsFileSection(corrupt, kFlashDriverFileGuid, SectionType::Pe32));
}

}  // namespace
}  // namespace frontend
