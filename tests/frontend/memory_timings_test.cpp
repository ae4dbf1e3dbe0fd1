// The live values of the memory controller beside the memory tuning questions.

#include "frontend/screens/memory_timings.h"

#include <map>

#include "platform/protocol.h"
#include "platform/protocols/platform_sensors.h"
#include "platform/variable.h"
#include "tests/firmware/firmware.h"
#include "tests/frontend/setup_fixture.h"
#include "tests/support/gtest.h"

namespace {

constexpr uint64_t kDct2 = 0xF8000000 + (24 << 15) + (2 << 12);
constexpr uint64_t kSmnIndex = 0xF8000000 + 0xB8;
constexpr uint64_t kSmnData = 0xF8000000 + 0xBC;

StringId Prompt(uint16_t id) { return StringId{id}; }

// A board that reports a processor kind, and memory registers behind the hardware seam.
class MemoryTimings : public testing::Test {
 protected:
  MemoryTimings() { hardware() = {}; }
  void Report(ProcessorKind kind) {
    kind_ = kind;
    ASSERT_EQ(InstallProtocol(handle_, &monitor_), Status::Success);
  }
  ~MemoryTimings() override {
    if (handle_) EXPECT_EQ(UninstallProtocol(handle_, &monitor_), Status::Success);
  }

  void Set32(uint64_t address, uint32_t value) {
    for (int i = 0; i < 4; ++i) hardware().memory[address + i] = uint8_t(value >> (8 * i));
  }
  fake::Hardware& hardware() { return fake::Firmware::Get().hardware; }

  // The system-management registers answer from this map.
  std::map<uint32_t, uint32_t> smn;
  void EmulateSmn() {
    hardware().on_memory_write = [this](uint64_t address, uint32_t value) {
      if (address == kSmnIndex) Set32(kSmnData, smn[value]);
    };
  }

 private:
  static Status Unsupported(HardwareMonitorProtocol*) { return Status::Unsupported; }
  static Status ReadByte(HardwareMonitorProtocol*, uint16_t, uint8_t* value) {
    *value = std::to_underlying(kind_);
    return Status::Success;
  }
  static inline ProcessorKind kind_ = ProcessorKind::Unknown;
  HardwareMonitorProtocol monitor_{Unsupported, ReadByte};
  efi::Handle handle_ = nullptr;
};

TEST_F(MemoryTimings, UmcValuesComeFromTheBlockOfEachChannel) {
  Report(ProcessorKind::UmcFirst);
  smn[0x150200] = 1;  // only the second block has modules
  smn[0x150204] = 0x0000'0016;
  smn[0x050204] = 0x0000'0011;
  EmulateSmn();

  EXPECT_EQ(frontend::LookupQuestionInTimingTables(Prompt(1977)), 1);
  EXPECT_EQ(frontend::FormatMemoryDetailText(Prompt(1977), 0), u"   22");
  EXPECT_EQ(frontend::FormatMemoryDetailText(Prompt(1977), 1), u"");  // no modules there
  EXPECT_EQ(frontend::LookupQuestionInTimingTables(Prompt(1909)), frontend::kVoltageTileLevel);
  EXPECT_EQ(frontend::LookupQuestionInTimingTables(Prompt(1000)), std::nullopt);
}

TEST_F(MemoryTimings, DctIndirectValuesWaitForTheControllerButNotForEver) {
  Report(ProcessorKind::Dct);
  Set32(kDct2 + 0x40, 1);  // both channels have modules
  EXPECT_EQ(frontend::LookupQuestionInTimingTables(Prompt(2025)), 1);

  // A controller that never answers.
  EXPECT_EQ(frontend::GetTimingText(Prompt(2025), 0), std::nullopt);
  EXPECT_EQ(frontend::FormatMemoryDetailText(Prompt(2025), 0), u"");

  struct Case {
    uint16_t key;
    uint32_t value;
    StringView text;
  };
  const Case cases[] = {{2025, 7, u"   40"},
                        {2028, 5, u"    0"},
                        {2029, 49, u" 53.3"},
                        {2031, 13, u"   96"},
                        {1977, 7, u"xxxxx"}};
  for (const Case& c : cases) {
    hardware().on_memory_write = [&](uint64_t address, uint32_t value) {
      if (address != kDct2 + 0x98) return;
      Set32(kDct2 + 0x98, value | 1u << 31);
      Set32(kDct2 + 0x9C, c.value);
    };
    EXPECT_EQ(frontend::GetTimingText(Prompt(c.key), 1), c.text) << c.key;
  }

  // A timing read straight from its register; the DIMM count is one more than its bit.
  hardware().on_memory_write = nullptr;
  Set32(kDct2 + 0x094, 1u << 20);
  EXPECT_EQ(frontend::FormatMemoryDetailText(Prompt(2023), 1), u"    2");
}

struct Rail {
  static Status Read(uint64_t* mv) {
    *mv = millivolts;
    return Status::Success;
  }
  static inline uint64_t millivolts = 0;
};

TEST_F(MemoryTimings, VoltagesHaveThreeDecimals) {
  static VoltageReadingProtocol rail{Rail::Read};
  const Guid& guid = kCoreVoltageProtocolGuid;
  EXPECT_EQ(frontend::FormatMemoryDetailText(Prompt(1810), frontend::kVoltageTileLevel), u"0.000V");
  efi::Handle handle = nullptr;
  ASSERT_EQ(InstallProtocol(handle, guid, &rail), Status::Success);
  const std::pair<uint64_t, StringView> cases[] = {
      {0, u"0.000V"}, {1205, u"1.205V"}, {1005, u"1.005V"}, {1050, u"1.050V"}};
  for (const auto& [mv, text] : cases) {
    Rail::millivolts = mv;
    EXPECT_EQ(frontend::FormatMemoryDetailText(Prompt(1810), frontend::kVoltageTileLevel), text);
  }
  EXPECT_EQ(UninstallProtocol(handle, guid, &rail), Status::Success);
}

// The board's memory controller: a module in A1 and one in B1, the timings programmed at power-on.
using MemoryTimingsOnTheBoard = SetupTest;

TEST_F(MemoryTimingsOnTheBoard, EachChannelShowsTheTimingsItRuns) {
  ByteVector tuning = *GetVariable(kOcSettingsName, kOcSettingsGuid);
  constexpr size_t kTclByte = 32;
  tuning[kTclByte] = 20;
  ASSERT_EQ(SetVariable(kOcSettingsName, kOcSettingsGuid, kVariableStored, tuning),
            Status::Success);
  BootToSetup();
  Open(u"Tuning", {u"DRAM Timing Control"});
  Screenshot("memory_timings_tiles");
  // The texts level with a row's prompt on the page, left of the monitor: its tiles, then its
  // choice.
  constexpr int kPageRight = 830;
  const auto row = [&](StringView prompt) {
    const std::vector<ScreenText> texts = ReadScreenTexts();
    const auto at = std::ranges::find(texts, prompt, &ScreenText::text);
    std::vector<String> level;
    if (at == texts.end()) return level;
    for (const ScreenText& text : texts) {
      if (&text != &*at && text.IsLevelWith(at->middle) && text.middle.x < kPageRight)
        level.push_back(text.text);
    }
    return level;
  };
  using Texts = std::vector<String>;
  EXPECT_EQ(row(u"tCL"), (Texts{u"20", u"20", u"20"}));       // chosen, and run
  EXPECT_EQ(row(u"tRCDRD"), (Texts{u"18", u"18", u"Auto"}));  // the modules' own
  EXPECT_EQ(row(u"tRAS"), (Texts{u"38", u"38", u"Auto"}));
  EXPECT_EQ(row(u"Command Rate"), Texts{u"Auto"});  // no register of its own
}

}  // namespace
