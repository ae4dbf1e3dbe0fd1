#include "frontend/tools/flash_tool.h"

#include <algorithm>

#include "board/flash/flash_device.h"
#include "board/flash_driver/flash_driver.h"
#include "board/guids.h"
#include "frontend/tools/flash_update.h"
#include "frontend/tools/update_capsule.h"
#include "platform/byte_reader.h"
#include "platform/byte_writer.h"
#include "platform/efi/hob.h"
#include "platform/firmware.h"
#include "platform/protocol.h"
#include "platform/protocols/flash_device.h"
#include "platform/protocols/guids.h"
#include "platform/settings.h"
#include "platform/text.h"
#include "platform/variable.h"
#include "tests/machine/machine.h"
#include "tests/machine/text_fit.h"
#include "tests/support/paths.h"

namespace frontend {
namespace {

constexpr std::string_view kDriverStandIn = "the flash driver's stand-in";
const uint64_t kBlocks = settings::kFlashSize / FlashDeviceProtocol::kBlockSize;

ByteVector Image(std::string_view name) {
  return test::ReadFile(test::GeneratedPath("update_images/" + std::string{name} + ".cap"));
}

Bytes BiosPart(Bytes image) { return *SkipCapsuleHeader(image); }

bool FlashIsErased() {
  return std::ranges::all_of(board::FlashContents(), [](uint8_t cell) { return cell == 0xFF; });
}

flash_driver::Identity BoardIdentity() {
  return {settings::kModel, "40", "09", "12/28/2026", settings::kFlashSize};
}

// The images carry a stand-in for the flash driver: loading it runs this one.
class FlashUpdate : public testing::Test {
 protected:
  FlashUpdate() {
    EXPECT_EQ(board::InstallFlashDevice(), Status::Success);
    AddDriver(BoardIdentity());
  }

  void AddDriver(flash_driver::Identity identity, Status load_status = Status::Success) {
    firmware.images.Add(
        ElementBytes(kDriverStandIn),
        [this, identity](efi::Handle) {
          ++driver_starts;
          return flash_driver::InstallFlashDriver(identity);
        },
        load_status);
  }

  fake::Firmware& firmware = fake::Firmware::Get();
  int driver_starts = 0;
};

TEST_F(FlashUpdate, EveryPackingIsLoadedJudgedAndWrittenWhole) {
  for (const char* name :
       {"plain_plain", "lzma_plain", "nested_plain", "stored_capsule", "nested_capsule"}) {
    SCOPED_TRACE(name);
    const ByteVector image = Image(name);
    ASSERT_EQ(LoadFlashDriverFromImage(image), Status::Success);
    EXPECT_EQ(LocateHandles<FlashProtocol>().size(), 1u) << "the driver of the last image only";
    const auto flash = ValidateBiosImage(image);
    ASSERT_TRUE(flash) << Format("%r", flash.error());
    EXPECT_EQ(*(*flash)->info->options, FlashInfoBlock::kDefaultOptions);

    std::vector<uint32_t> shown;
    String message;
    ASSERT_EQ(FlashBiosImage(
                  image,
                  [&](uint32_t done, uint32_t total) {
                    EXPECT_EQ(total, kBlocks);
                    shown.push_back(done);
                  },
                  message),
              Status::Success);
    EXPECT_EQ(shown.size(), kBlocks);
    EXPECT_TRUE(std::ranges::is_sorted(shown));
    EXPECT_EQ(shown.back(), kBlocks);
    EXPECT_TRUE(std::ranges::equal(board::FlashContents(), BiosPart(image)));
  }
}

TEST_F(FlashUpdate, ADriverTheFirmwareDoesNotTrustIsUnloadedAndNeverStarted) {
  firmware.images = {};
  firmware.images.Install(firmware.boot_services);
  AddDriver(BoardIdentity(), Status::SecurityViolation);
  EXPECT_EQ(LoadFlashDriverFromImage(Image("lzma_plain")), Status::SecurityViolation);
  EXPECT_EQ(firmware.images.LoadedCount(), 0u);
  EXPECT_EQ(driver_starts, 0);
  EXPECT_FALSE(LocateProtocol<FlashProtocol>());
}

TEST_F(FlashUpdate, ImagesThatAreNotForThisBoardWriteNothing) {
  const ByteVector good = Image("nested_plain");
  ByteVector truncated(good.begin(), good.begin() + good.size() / 2);
  ByteVector corrupt = good;
  corrupt[good.size() - 0x100] ^= 0x01;  // In the padding: only the checksum sees it.
  ByteVector cut_in_the_volume(good.begin(), good.begin() + 200);

  const struct {
    const char* name;
    const ByteVector& image;
    bool loads;
  } cases[] = {
      {"truncated", truncated, true},
      {"corrupt", corrupt, true},
      {"cut inside its first volume", cut_in_the_volume, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Succeeded(LoadFlashDriverFromImage(c.image)), c.loads);
    if (c.loads) EXPECT_FALSE(ValidateBiosImage(c.image));
    String message;
    EXPECT_TRUE(Failed(FlashBiosImage(c.image, [](uint32_t, uint32_t) {}, message)));
    EXPECT_TRUE(FlashIsErased());
  }

  flash_driver::Identity foreign = BoardIdentity();
  foreign.model = "OTHER BOARD";
  firmware.images = {};
  firmware.images.Install(firmware.boot_services);
  AddDriver(foreign);
  ASSERT_EQ(LoadFlashDriverFromImage(good), Status::Success);
  EXPECT_EQ(ValidateBiosImage(good).error(), Status::Unsupported);
  EXPECT_TRUE(FlashIsErased());
}

TEST_F(FlashUpdate, AFailedWriteBringsTheDriversReason) {
  const ByteVector image = Image("lzma_plain");
  ASSERT_EQ(SetVariable(board::kFlashFaultVariable, board::kBoardGuid, kVariableBootOnly,
                        AsBytes(uint32_t{10})),
            Status::Success);
  ASSERT_EQ(LoadFlashDriverFromImage(image), Status::Success);
  String message;
  std::vector<uint32_t> shown;
  EXPECT_EQ(FlashBiosImage(
                image, [&](uint32_t done, uint32_t) { shown.push_back(done); }, message),
            Status::Unsupported);
  EXPECT_EQ(message, u"Writing the flash failed.");
  EXPECT_EQ(shown.size(), 10u);
  EXPECT_FALSE(std::ranges::equal(board::FlashContents(), image));
}

TEST(CapsuleHeader, IsSkippedOnlyWhenItIsWholeAndPointsInside) {
  const auto capsule = [](uint32_t image_size, uint16_t offset) {
    ByteWriter out;
    out.Write(FirmwareCapsuleHeader{kFirmwareCapsuleHeaderGuid, 32, 0, image_size, offset, 0});
    out.Fill(64, 0xAB);
    return out.Take();
  };
  const ByteVector whole = capsule(96, 32);
  EXPECT_EQ(SkipCapsuleHeader(whole)->size(), 64u);
  const ByteVector other_length = capsule(4096, 32);
  EXPECT_EQ(SkipCapsuleHeader(other_length)->size(), 96u) << "searched from its first byte";
  EXPECT_EQ(SkipCapsuleHeader(capsule(96, 96)).error(), Status::InvalidParameter);
  EXPECT_EQ(SkipCapsuleHeader(capsule(96, 4)).error(), Status::InvalidParameter);
  EXPECT_EQ(SkipCapsuleHeader(ByteVector(10))->size(), 10u);
}

TEST(UpdateCapsule, OnlyAFirmwareCapsuleThatFitsItsBlockIsTaken) {
  const auto firmware_capsule = [](uint32_t image_size) {
    ByteWriter out;
    out.Write(FirmwareCapsuleHeader{kFirmwareCapsuleHeaderGuid, 32, 0, image_size, 32, 0});
    return out.Fill(32, 0x11).Take();
  };
  const auto wrapped = [](uint32_t header_size, Bytes inner) {
    ByteWriter out;
    out.Write(kDefaultUpdateCapsuleGuid).Write(header_size).Write(uint32_t{0}).Write(uint32_t{0});
    out.Fill(header_size - 28);
    return out.WriteBytes(inner).Take();
  };
  const ByteVector good = firmware_capsule(64);
  const ByteVector header_outside = wrapped(28, good);
  ByteVector claims_outside = header_outside;
  std::memcpy(claims_outside.data() + 16, "\xFF\xFF\x00\x00", 4);
  const ByteVector too_long = firmware_capsule(65);
  const ByteVector foreign(64, 0x22);

  const Bytes none[] = {claims_outside, too_long, foreign};
  EXPECT_EQ(FindUpdateCapsule(none, kDefaultUpdateCapsuleGuid).error(), Status::NotFound);
  const Bytes some[] = {foreign, claims_outside, header_outside};
  const auto found = FindUpdateCapsule(some, kDefaultUpdateCapsuleGuid);
  ASSERT_TRUE(found);
  EXPECT_TRUE(std::ranges::equal(*found, good));
}

// ---- The tool on the whole machine

class FlashTool : public Machine {
 protected:
  FlashTool() {
    firmware.images.Add(ElementBytes(kDriverStandIn), [](efi::Handle) {
      return flash_driver::InstallFlashDriver(BoardIdentity());
    });
  }

  void BootInRecoveryMode() {
    hobs_.hand_off.boot_mode = efi::BootMode::Recovery;
    EXPECT_EQ(BootServices().InstallConfigurationTable(&efi::kHobListGuid, &hobs_),
              Status::Success);
  }

  // The flash-update boot mode, with the image in a capsule of its own.
  void HandOverCapsule(Bytes image) {
    capsule_ = ToVector(image);
    hobs_.capsule.base_address = reinterpret_cast<uint64_t>(capsule_.data());
    hobs_.capsule.length = capsule_.size();
    EXPECT_EQ(BootServices().InstallConfigurationTable(&efi::kHobListGuid, &hobs_),
              Status::Success);
  }

 private:
  struct {
    efi::HandOffHob hand_off{{efi::HobType::HandOff, 16}, 9, efi::BootMode::FlashUpdate};
    efi::CapsuleHob capsule{{efi::HobType::Capsule, 24}};
    efi::HobHeader end{efi::HobType::EndOfList, 8};
  } hobs_;
  ByteVector capsule_;
};

TEST_F(FlashTool, OpensOnRequestWithTheDrivesAndFilesAndForgetsTheRequest) {
  stick->AddFile(u"\\bios.CAP.bak", Image("lzma_plain"));
  stick->AddFile(u"\\bios.Cap", ByteVector(10));
  stick->AddFile(u"\\updates\\x.cap", ByteVector(10));
  ASSERT_EQ(SetVariable(u"EnterLumoUpdate", kLumoUpdateGuid, kVariableStoredBootOnly,
                        AsBytes(uint8_t{1})),
            Status::Success);
  BootToSetup();
  EXPECT_TRUE(Shows(u"Please select the BIOS update method."));
  Screenshot("flash_tool_method");
  EXPECT_EQ(GetVariable(u"EnterLumoUpdate", kLumoUpdateGuid).value_or({}), ByteVector{0});

  ClickText(u"via Storage Devices(s)");
  ClickText(u"via Storage Devices(s)");
  EXPECT_FALSE(Shows(u"Please select the BIOS update method."));
  EXPECT_TRUE(Shows(u"VELK Lumo Flash 3 Utility v03.00"));
  EXPECT_TRUE(Shows(u"fs0:\\ [64 MB]"));
  ClickText(u"fs1:\\ [64 MB]");
  EXPECT_TRUE(Shows(u"bios.CAP.bak"));
  EXPECT_TRUE(Shows(u"<DIR>"));
  EXPECT_FALSE(Shows(u"bios.Cap "));
  EXPECT_TRUE(Shows(u"File Path: fs1:\\"));
  Screenshot("flash_tool");

  ClickText(u"updates");
  EXPECT_TRUE(Shows(u"File Path: fs1:\\updates\\"));
  EXPECT_TRUE(Shows(u"x.cap"));
  ClickText(u"..");
  EXPECT_TRUE(Shows(u"bios.CAP.bak"));
  EXPECT_FALSE(Shows(u"updates\\"));
}

TEST_F(FlashTool, TheMethodIsChosenAndTakenWithThePointer) {
  ASSERT_EQ(SetVariable(u"EnterLumoUpdate", kLumoUpdateGuid, kVariableStoredBootOnly,
                        AsBytes(uint8_t{1})),
            Status::Success);
  BootToSetup();
  ClickText(u"via Storage Devices(s)");
  EXPECT_TRUE(Shows(u"Please select the BIOS update method.")) << "a choice, not yet a step";
  ClickText(u"Next");
  EXPECT_FALSE(Shows(u"Please select the BIOS update method."));
  EXPECT_TRUE(Shows(u"fs0:\\ [64 MB]"));

  // The window opens with a method highlighted by the focus; Next takes what is highlighted.
  ClickText(u"Exit");
  ClickText(u"Yes");
  ClickText(u"Tool");
  ClickText(u"Lumo Flash Utility");
  ASSERT_TRUE(Shows(u"Please select the BIOS update method."));
  ClickText(u"Next");
  EXPECT_FALSE(Shows(u"Please select the BIOS update method."));
  EXPECT_TRUE(Shows(u"fs0:\\ [64 MB]"));
}

// A path longer than its line shows its end, the folder that the list beside it shows.
TEST_F(FlashTool, ALongPathShowsItsLastFolders) {
  constexpr StringView kFolders[] = {u"Firmware updates for the board",
                                     u"Talon X100 Maxi",
                                     u"Releases of the year 2026",
                                     u"Tested and signed",
                                     u"From the maker's own site",
                                     u"Second half",
                                     u"December"};
  String path;
  for (const StringView folder : kFolders) path += u"\\" + String{folder};
  stick->AddFile(path + u"\\bios.cap", ByteVector(10));
  ASSERT_EQ(SetVariable(u"EnterLumoUpdate", kLumoUpdateGuid, kVariableStoredBootOnly,
                        AsBytes(uint8_t{1})),
            Status::Success);
  BootToSetup();
  ClickText(u"via Storage Devices(s)");
  ClickText(u"Next");
  ClickText(u"fs1:\\ [64 MB]");
  for (const StringView folder : kFolders) ClickText(folder);
  EXPECT_TRUE(Shows(u"File Path: \u2026\\Talon X100 Maxi\\"));
  EXPECT_TRUE(Shows(u"\\Second half\\December\\"));
  EXPECT_TRUE(FindTextFaults().empty()) << Describe(FindTextFaults());
  Screenshot("flash_tool_long_path");
}

TEST_F(FlashTool, InTheRecoveryModeLeavingResets) {
  BootInRecoveryMode();
  BootToSetup();
  ASSERT_TRUE(Shows(u"VELK Lumo Flash 3 Utility v03.00"));
  EXPECT_FALSE(Shows(u"Please select the BIOS update method."));
  ClickText(u"Exit");
  ClickText(u"No");
  EXPECT_FALSE(WasReset());
  ClickText(u"Exit");
  ClickText(u"Yes");
  EXPECT_TRUE(RunUntil([this] { return WasReset(); }, Seconds(5)));
}

TEST_F(FlashTool, WritesTheCapsuleBeforeAnythingElseAndResets) {
  const ByteVector image = Image("nested_capsule");
  HandOverCapsule(image);
  BootToSetup();
  EXPECT_TRUE(RunUntil([this] { return WasReset(); }));
  EXPECT_TRUE(std::ranges::equal(board::FlashContents(), BiosPart(image)));
}

TEST_F(FlashTool, AFailedCapsuleWriteIsNeverShownAsSuccess) {
  HandOverCapsule(Image("nested_capsule"));
  ASSERT_EQ(SetVariable(board::kFlashFaultVariable, board::kBoardGuid, kVariableBootOnly,
                        AsBytes(uint32_t{3})),
            Status::Success);
  BootToSetup();
  EXPECT_FALSE(RunUntil([this] { return WasReset(); }, Seconds(20)));
  EXPECT_TRUE(Shows(u"Update failed!"));
  // The keys stay locked after the attempt; the pointer answers.
  ClickText(u"Ok");
  EXPECT_TRUE(Shows(u"VELK Lumo Flash 3 Utility v03.00"));
  EXPECT_FALSE(Shows(u"Processing..."));
  EXPECT_FALSE(WasReset());
  EXPECT_FALSE(std::ranges::equal(board::FlashContents(), BiosPart(Image("nested_capsule"))));
}

// The tool with the stick's files listed, as a user gets there.
class FlashFromStick : public FlashTool {
 protected:
  void OpenStick() {
    ASSERT_EQ(SetVariable(u"EnterLumoUpdate", kLumoUpdateGuid, kVariableStoredBootOnly,
                          AsBytes(uint8_t{1})),
              Status::Success);
    BootToSetup();
    ClickText(u"via Storage Devices(s)");
    ClickText(u"via Storage Devices(s)");
    ClickText(u"fs1:\\ [64 MB]");
  }

  void Choose(StringView file) {
    ClickText(file);
    ASSERT_TRUE(Shows(u"Do you want to read this file?"));
    ClickText(u"Yes");
  }
};

TEST_F(FlashFromStick, ChoosesValidatesConfirmsWritesAndResets) {
  const ByteVector image = Image("nested_capsule");
  stick->AddFile(u"\\bios.cap", image);
  OpenStick();
  Choose(u"bios.cap");
  ASSERT_TRUE(Shows(u"Do you really want to update BIOS?"));
  EXPECT_TRUE(Shows(u"Model: TALON X100-MAXI"));
  EXPECT_TRUE(Shows(u"Ver. 4009"));
  Screenshot("flash_tool_confirm");
  EXPECT_TRUE(FlashIsErased()) << "nothing is written before the answer";
  ClickText(u"Yes");
  ASSERT_TRUE(RunUntil([this] { return WasReset(); }));
  EXPECT_TRUE(std::ranges::equal(board::FlashContents(), BiosPart(image)));
}

// A flash driver that keeps to the protocol's named fields alone, and tells what it was asked.
struct PlainFlashDriver {
  static PlainFlashDriver& Get() {
    static PlainFlashDriver driver;
    return driver;
  }
  static uint32_t Validate(const void* image, FlashProgressCallback, uint64_t) {
    ++Get().validations;
    return image ? 0 : 1;
  }
  static uint32_t Flash(const void*, FlashProgressCallback progress, uint64_t) {
    PlainFlashDriver& driver = Get();
    for (driver.blocks_left = kBlocksToWrite; driver.blocks_left > 0; --driver.blocks_left)
      progress();
    driver.written = true;
    return 0;
  }
  static Status Install() {
    PlainFlashDriver& driver = Get();
    driver = {};
    driver.info = {
        .signature = FlashInfoBlock::kSignature,
        .image_size = 0x5A5A5A5A5A5A5A5A,  // A field of its own, which means nothing here.
        .version_major = "41",
        .version_minor = "00",
        .date = "01/02/2027",
        .options = &driver.options,
        .blocks_left = &driver.blocks_left,
        .model = "TALON X100-MAXI",
        .error_text = ""};
    driver.protocol = {FlashProtocol::kRevision, &driver.info, Flash, Validate};
    return InstallProtocol(&driver.protocol);
  }

  static constexpr uint32_t kBlocksToWrite = 8;
  uint32_t options = 0;
  uint32_t blocks_left = kBlocksToWrite;
  int validations = 0;
  bool written = false;
  FlashInfoBlock info{};
  FlashProtocol protocol{};
};

TEST_F(FlashFromStick, ADriverThatKeepsToTheProtocolIsDrivenToTheEndAndAskedOnce) {
  // The latest stand-in is the one that loads.
  firmware.images.Add(ElementBytes(kDriverStandIn),
                      [](efi::Handle) { return PlainFlashDriver::Install(); });
  stick->AddFile(u"\\bios.cap", Image("nested_capsule"));
  OpenStick();
  Choose(u"bios.cap");
  ASSERT_TRUE(Shows(u"Do you really want to update BIOS?"));
  EXPECT_TRUE(Shows(u"Ver. 4100"));
  ClickText(u"Yes");
  ASSERT_TRUE(RunUntil([this] { return WasReset(); }));
  EXPECT_TRUE(PlainFlashDriver::Get().written);
  EXPECT_EQ(PlainFlashDriver::Get().validations, 1);
}

TEST_F(FlashFromStick, NoIsNoAndNothingIsWritten) {
  stick->AddFile(u"\\bios.cap", Image("lzma_plain"));
  OpenStick();
  Choose(u"bios.cap");
  ClickText(u"No");
  EXPECT_TRUE(Shows(u"File Path: fs1:\\"));
  EXPECT_FALSE(RunUntil([this] { return WasReset(); }, Seconds(10)));
  EXPECT_TRUE(FlashIsErased());
}

TEST_F(FlashFromStick, ImagesThatAreNotForThisBoardGetTheirMessage) {
  ByteVector truncated = Image("lzma_plain");
  truncated.resize(truncated.size() / 2);
  ByteVector corrupt = Image("lzma_plain");
  corrupt[corrupt.size() - 0x100] ^= 0x01;
  stick->AddFile(u"\\truncated.cap", truncated);
  stick->AddFile(u"\\corrupt.cap", corrupt);
  stick->AddFile(u"\\foreign.cap", ByteVector(4096, 0x5A));
  OpenStick();

  const struct {
    StringView file;
    StringView message;
  } cases[] = {
      {u"truncated.cap", u"Selected file is not a proper BIOS!"},
      {u"corrupt.cap", u"Selected file is not a proper BIOS!"},
      {u"foreign.cap", u"Selected file is not a UEFI BIOS!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Narrow(c.file));
    Choose(c.file);
    EXPECT_TRUE(Shows(c.message));
    if (c.file == u"foreign.cap") Screenshot("flash_tool_not_uefi");
    Press(kEnter);
    EXPECT_TRUE(Shows(u"File Path: fs1:\\"));
  }
  EXPECT_TRUE(FlashIsErased());
  EXPECT_FALSE(WasReset());
}

TEST_F(FlashFromStick, AFailedWriteIsShownAsAFailure) {
  stick->AddFile(u"\\bios.cap", Image("lzma_plain"));
  ASSERT_EQ(SetVariable(board::kFlashFaultVariable, board::kBoardGuid, kVariableBootOnly,
                        AsBytes(uint32_t{20})),
            Status::Success);
  OpenStick();
  Choose(u"bios.cap");
  ClickText(u"Yes");
  ASSERT_TRUE(RunUntil([this] { return Shows(u"BIOS update failed!"); }));
  EXPECT_TRUE(Shows(u"Writing the flash failed."));
  EXPECT_FALSE(Shows(u"Update successfully!"));
  Screenshot("flash_tool_failed");
  // The keys work again: the box closes by Enter, and Escape asks to leave the tool.
  Press(kEnter);
  EXPECT_FALSE(Shows(u"BIOS update failed!"));
  Press(Key::Escape);
  EXPECT_TRUE(Shows(u"Do you want to leave Lumo Flash 3?"));
  EXPECT_FALSE(RunUntil([this] { return WasReset(); }, Seconds(10)));
}

TEST_F(FlashFromStick, EscapeAsksBeforeLeaving) {
  OpenStick();
  Press(Key::Escape);
  EXPECT_TRUE(Shows(u"Do you want to leave Lumo Flash 3?"));
  ClickText(u"No");
  EXPECT_TRUE(Shows(u"VELK Lumo Flash 3 Utility v03.00"));
  Press(Key::Escape);
  ClickText(u"Yes");
  EXPECT_FALSE(Shows(u"VELK Lumo Flash 3 Utility v03.00"));
}

}  // namespace
}  // namespace frontend
