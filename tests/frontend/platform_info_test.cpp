// The platform facts that the screens show, from the board's simulated sensors.

#include "frontend/screens/platform_info.h"

#include "board/sensors/sensors.h"
#include "engine/services/engine_service.h"
#include "engine/state.h"
#include "frontend/screens/storage_inventory.h"
#include "platform/protocol.h"
#include "platform/protocols/platform_sensors.h"
#include "tests/machine/machine.h"

namespace {

using frontend::GetSystemSummaryText;
using frontend::kGreyText;
using frontend::kRedText;
using frontend::SummaryKind;
using PlatformInfo = Machine;

// Checks the texts that the screens show for sensors, memory, fans, tuning mode and disks, with
// colour marks at their front where a value is out of its band or missing. Most tests boot a
// simulated machine, set a sensor or a cached setting and ask the frontend again, so each answer
// must follow the present state. The others need no machine: they hand plain numbers or a drive's
// data to the formatting functions.
String Red(StringView text) { return String{kRedText} + String{text}; }

TEST(PlatformInfoText, RatiosKeepTheirDigits) {
  // Zeros at the end are dropped, but those in the middle must stay: 36050 is 36.05 and 36005 is
  // 36.005, while 36000 loses its point as well.
  const std::pair<uint32_t, StringView> cases[] = {
      {36000, u"36x"},     {36250, u"36.25x"}, {36500, u"36.5x"},
      {36125, u"36.125x"}, {36050, u"36.05x"}, {36005, u"36.005x"},
  };
  for (const auto& [thousandths, text] : cases)
    EXPECT_EQ(frontend::FormatRatio(thousandths), text) << thousandths;
}

TEST_F(PlatformInfo, ReadingsAreRedOutsideTheirBand) {
  BootToSetup();
  // In tenths of a degree: 849 is cut to 84 and not rounded, and red starts exactly at 850. Zero
  // is a reading like any other, not a missing one.
  const std::pair<int32_t, String> temperatures[] = {
      {849, u"84°C"}, {850, Red(u"85°C")}, {0, u"0°C"}};
  for (const auto& [tenths, text] : temperatures) {
    board::HoldProcessorTemperature(tenths);
    EXPECT_EQ(GetSystemSummaryText(SummaryKind::ProcessorTemperature), text) << tenths;
  }
  // The rail wanders by a few millivolts about 12.096 V, inside its band: not red.
  EXPECT_TRUE(GetSystemSummaryText(SummaryKind::Rail12V)->starts_with(u"12."));
  EXPECT_EQ(GetSystemSummaryText(SummaryKind::Ratio), u"36.25x");
  EXPECT_EQ(GetSystemSummaryText(SummaryKind::Memory), u"16384 MB (DDR4 3200MHz)");
}

TEST_F(PlatformInfo, TheHardwareMonitorReadsEveryLineAtItsFirstTick) {
  BootToSetup();
  // No time is let pass after the boot, so the lines must be filled without waiting for a later
  // tick.
  EXPECT_TRUE(Shows(u"36.25x"));
  EXPECT_TRUE(Shows(u"16384 MB"));
}

TEST_F(PlatformInfo, AFanIsRedAtItsLimitAndGreyWhenItStands) {
  BootToSetup();
  // A view into the engine's cached settings, so the limits written below count at the next
  // reading.
  MutableBytes ventra = *engine::FindCachedVariable(u"Ventra", kSetupVariableGuid);
  uint64_t rpm = 0;
  // Held at 45 degrees, below the 50 that is later set as the point under which chassis fan 2
  // stands still.
  board::HoldProcessorTemperature(450);
  ventra[4] = 0;  // no limit
  const String plain = *GetSystemSummaryText(SummaryKind::CpuFan, &rpm);
  EXPECT_GT(rpm, 0u);
  EXPECT_TRUE(plain.ends_with(u" RPM") && !plain.starts_with(kRedText)) << fake::ToUtf8(plain);

  ventra[4] = 60;  // at least 6100 RPM
  EXPECT_TRUE(GetSystemSummaryText(SummaryKind::CpuFan)->starts_with(kRedText));

  // Chassis fan 2 stopped below 50 degrees.
  auto* fans = LocateProtocol<FanRegisterAccessProtocol>();
  EXPECT_EQ(fans->Write(0, 0x70, 50), Status::Success);
  EXPECT_EQ(GetSystemSummaryText(SummaryKind::ChassisFan2, &rpm), String{kGreyText} + u"N/A");
  // The number is written for a standing fan too; otherwise the CPU fan's speed from the earlier
  // call would still be here.
  EXPECT_EQ(rpm, 0u);
}

TEST_F(PlatformInfo, TheProcessorNameIsBrokenOnACopy) {
  BootToSetup();
  auto* names = LocateProtocol<ProcessorNameProtocol>();
  ProcessorNameProtocol::Record* record = nullptr;
  ASSERT_EQ(names->GetRecord(names, 0, &record), Status::Success);
  // Copied, because the record belongs to the protocol and a change to it would change both sides
  // of the last comparison.
  const std::string original = record->name;

  const String expected = u"VELK Reference 8-Core Processor with\nIntegrated Graphics";
  EXPECT_EQ(GetSystemSummaryText(SummaryKind::ProcessorName), expected);
  // Asked twice on purpose: a line break put into the record itself would reach the second call
  // and the text of other readers.
  EXPECT_EQ(GetSystemSummaryText(SummaryKind::ProcessorName), expected);
  EXPECT_EQ(record->name, original);
}

TEST_F(PlatformInfo, WithoutTheSensorServiceReadingsAreAbsent) {
  BootToSetup();
  auto* sensors = LocateProtocol<SensorReadingProtocol>();
  // Taken away after the boot, so the screens must cope with a service that was there and is gone.
  ASSERT_EQ(UninstallProtocol(LocateHandles<SensorReadingProtocol>().front(), sensors),
            Status::Success);
  // The two kinds of absence differ: a temperature gives no text at all, a fan gives a grey "N/A".
  // The clock does not come from this service and stays.
  EXPECT_EQ(GetSystemSummaryText(SummaryKind::ProcessorTemperature), std::nullopt);
  EXPECT_EQ(GetSystemSummaryText(SummaryKind::CpuFan), String{kGreyText} + u"N/A");
  EXPECT_TRUE(GetSystemSummaryText(SummaryKind::ProcessorClock).has_value());

  // Long enough for the monitor to go on reading without the service; the clock line must still be
  // there afterwards.
  RunFor(Seconds(10));
  Settle();
  EXPECT_TRUE(Shows(u"3600 MHz"));
  Screenshot("platform_info_without_sensors");
}

TEST_F(PlatformInfo, MemorySlotsShowTheirModules) {
  BootToSetup();
  const String grey{kGreyText};
  const String white{frontend::kWhiteText};
  EXPECT_EQ(frontend::GetDimmText(0),
            grey + u"DIMM_A1: " + white + u"VELK DDR4-3200 8192MB 3200MHz");
  // An empty slot keeps its label, so the rows do not move up when a module is missing.
  EXPECT_EQ(frontend::GetDimmText(3), grey + u"DIMM_B2: " + white + u"N/A");
}

TEST_F(PlatformInfo, TheTuningModeIsMirroredInTheOverclockingSettings) {
  BootToSetup();
  // Seen through the cache, so the test can both read what the frontend writes and change a byte
  // as the tuning page would.
  MutableBytes oc = *engine::FindCachedVariable(kOcSettingsName, kOcSettingsGuid);
  const auto mode = [] { return frontend::GetTuningMode(); };
  frontend::SyncTuningModeWithOcSettings();  // only remembers
  EXPECT_NE(mode(), 3);

  frontend::SetTuningMode(2);
  EXPECT_EQ(mode(), 2);
  EXPECT_EQ(oc[13], 0);
  EXPECT_EQ(oc[8], 1);
  EXPECT_TRUE(engine::State().reset_requested);
  // The change just made by SetTuningMode must not look like one made by hand, so the mode has to
  // stay 2.
  frontend::SyncTuningModeWithOcSettings();
  EXPECT_EQ(mode(), 2);

  oc[8] = 0;  // changed by hand on the tuning page
  // Byte 8 went from the remembered 1 to 0 without SetTuningMode, so the mode becomes 3. This
  // works only because an earlier call has remembered the settings to compare with.
  frontend::SyncTuningModeWithOcSettings();
  EXPECT_EQ(mode(), 3);
}

TEST(StorageInventory, PortsFollowTheWiringAndStrayOnesAreSkipped) {
  using Path = frontend::DiskWiring::Path;
  using frontend::KnownProcessor;
  // Fields left out of a wiring keep their defaults, and an empty row means that the disk gets no
  // line.
  struct Case {
    const char* name;
    frontend::DiskWiring wiring;
    std::optional<size_t> row;
  };
  // The IDE rows fit channel + 2 * device, with 4 more for function 5: channel 0 device 1 is row
  // 2, and function 5 with channel 1 device 1 would be 7, past the last row. The two processor
  // cases on channel 3 differ only in m2_strapped, which decides between rows 6 and 5.
  const Case cases[] = {
      {"IDE channel 0 device 1", {.ide_mode = true, .channel = 0, .device = 1}, 2},
      {"IDE channel 1 device 0", {.ide_mode = true, .channel = 1, .device = 0}, 1},
      {"IDE second controller",
       {.ide_mode = true, .pci_function = 5, .channel = 1, .device = 0},
       5},
      {"IDE port past the rows",
       {.ide_mode = true, .pci_function = 5, .channel = 1, .device = 1},
       std::nullopt},
      {"AHCI on the chipset", {.channel = 2}, 4},
      {"AHCI channel 7", {.channel = 7}, std::nullopt},
      {"AHCI channel 8", {.channel = 8}, std::nullopt},
      {"processor M.2",
       {.path = Path::Processor,
        .processor = KnownProcessor::Family17hFirst,
        .channel = 3,
        .m2_strapped = true},
       6},
      {"processor SATA",
       {.path = Path::Processor, .processor = KnownProcessor::Family17hFirst, .channel = 3},
       5},
      {"processor channel 9", {.path = Path::Processor, .channel = 9}, std::nullopt},
      {"reference board, port 2",
       {.path = Path::Processor, .processor = KnownProcessor::ReferenceBoard, .channel = 1},
       1},
  };
  for (const Case& c : cases) EXPECT_EQ(frontend::StorageRowOf(c.wiring), c.row) << c.name;
}

TEST(StorageInventory, RowsTellTheModelAndCapacity) {
  // The 256 words of a drive's ATA identify data; what stays zero is not reported.
  std::array<uint16_t, 256> words{};
  const char model[] = "VELK SSD 500                            ";
  // The model starts at word 27 with two characters a word, the first in the high byte: "VE"
  // becomes 0x5645. The spaces that fill up its 40 characters must not appear in the row.
  for (size_t i = 0; i < 20; ++i)
    words[27 + i] = static_cast<uint16_t>(model[2 * i] << 8 | model[2 * i + 1]);
  // Bit 10 reports 48-bit addressing, which makes words 100 to 103 the sector count.
  words[83] = 1 << 10;
  const uint64_t sectors = 976'773'168;  // 500.1 GB
  // Lowest word first: 976,773,168 is 0x3A386030, so word 100 gets 0x6030 and word 101 gets
  // 0x3A38. With 512 bytes a sector this is 500.1 GB, counted in powers of ten.
  for (size_t i = 0; i < 4; ++i) words[100 + i] = static_cast<uint16_t>(sectors >> (16 * i));
  const Bytes data = AsBytes(words);
  const String grey{kGreyText};
  const String white{frontend::kWhiteText};
  EXPECT_EQ(*frontend::StorageRowText(1, data),
            grey + u"SATA6G_2: " + white + u"VELK SSD 500 (500.1GB)");
  EXPECT_EQ(*frontend::StorageRowText(6, data),
            grey + u"M.2: " + white + u"VELK SSD 500 (500.1GB)");
  // The top bit of word 0 marks an ATAPI device, whose row says so in place of a capacity, even
  // though the sector count is still there.
  words[0] = 0x8000;
  EXPECT_EQ(*frontend::StorageRowText(0, AsBytes(words)),
            grey + u"SATA6G_1: " + white + u"VELK SSD 500 ATAPI");
  // A hundred bytes end before the capacity at byte 200, so short data gives no text instead of a
  // read past its end.
  EXPECT_FALSE(frontend::StorageRowText(0, data.first(100)));
}

}  // namespace
