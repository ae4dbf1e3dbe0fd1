/*
 * Turns the string id of a question's prompt into the text of the value in use: memory timings
 * come from controller registers through PCI configuration space, voltages from firmware
 * protocols. LookupQuestionInTimingTables has to run first, because it records in the shared
 * channels which of them have modules, and FormatMemoryDetailText shows nothing for a channel not
 * recorded there. The processor kind picks both the table and the way to the registers. Reading
 * changes which controller or address is selected in the hardware, so the readers select theirs
 * again each time.
 */
#include "frontend/screens/memory_timings.h"

#include <algorithm>
#include <span>

#include "frontend/screens/pci_config.h"
#include "frontend/screens/platform_info.h"
#include "platform/format.h"
#include "platform/protocol.h"
#include "platform/protocols/platform_sensors.h"

namespace frontend {
namespace {

// One bit field of a register and the question it belongs to. The key is the number of the
// prompt's string id, so the tables must follow any renumbering of the strings. The mask applies
// after the shift and therefore starts at bit 0.
struct RegisterRow {
  uint16_t key;
  uint32_t reg;  // an offset, or what the indirect index register is given
  uint32_t mask;
  uint8_t shift;
};

// A shift that depends on the channel.
constexpr uint8_t kByChannel = 0xFF;

// DctTimingText replaces the shift of the two kByChannel rows, keys 1989 and 2147. Another such
// row needs its own case there, because shifting a 32-bit value by 0xFF is undefined.
constexpr RegisterRow kDctTimings[] = {
    {1977, 0x200, 31, 0},           {1979, 0x200, 31, 8},   {1981, 0x200, 31, 16},
    {1983, 0x200, 63, 24},          {2023, 0x094, 1, 20},   {1985, 0x204, 127, 0},
    {2062, 0x204, 15, 24},          {2064, 0x204, 15, 8},   {2070, 0x204, 15, 12},
    {1987, 0x20C, 15, 8},           {2072, 0x20C, 15, 12},  {2060, 0x20C, 31, 0},
    {2066, 0x22C, 31, 0},           {2068, 0x204, 63, 16},  {1989, 0x2A0, 2047, kByChannel},
    {2082, 0x218, 3, 30},           {2139, 0x220, 15, 0},   {2143, 0x224, 15, 8},
    {2147, 0x228, 255, kByChannel}, {2084, 0x218, 15, 24},  {2086, 0x218, 15, 16},
    {2088, 0x218, 15, 8},           {2090, 0x218, 15, 0},   {2092, 0x21C, 15, 28},
    {2094, 0x21C, 15, 24},          {2096, 0x21C, 31, 16},  {2098, 0x21C, 31, 8},
    {2125, 0x214, 15, 16},          {2127, 0x214, 15, 8},   {2129, 0x214, 15, 0},
    {2131, 0x20C, 2047, 20},        {2123, 0x094, 1, 15},   {2133, 0x208, 1023, 20},
    {2135, 0x208, 65535, 0},        {2137, 0x220, 63, 8},   {2141, 0x224, 255, 24},
    {2145, 0x224, 31, 0},           {2151, 0x22C, 255, 24},
};
static_assert(std::size(kDctTimings) == 38);

// Keys up to 2028 are terminations and the later ones drive strengths; GetTimingText relies on
// that order of the numbers.
constexpr RegisterRow kDctIndirect[] = {
    {2025, 0x00003041, 63, 0}, {2026, 0x00209041, 63, 0},  {2027, 0x00004041, 63, 0},
    {2028, 0x00102041, 63, 0}, {2029, 0x00010041, 127, 0}, {2030, 0x00018041, 127, 0},
    {2031, 0x0001B04D, 15, 0},
};

// Some keys also stand in kDctTimings with other registers, so the processor kind must choose the
// table before the search. Two questions may share a field, as 2064 and 2155 do.
constexpr RegisterRow kUmcTimings[] = {
    {1977, 0x204, 63, 0},    {1981, 0x208, 63, 16},   {1983, 0x204, 127, 8},
    {2100, 0x204, 63, 16},   {2102, 0x204, 63, 24},   {2070, 0x20C, 31, 8},
    {2064, 0x20C, 31, 0},    {2153, 0x208, 255, 0},   {2155, 0x20C, 31, 0},
    {2157, 0x20C, 31, 8},    {2159, 0x210, 127, 0},   {2161, 0x214, 31, 8},
    {2163, 0x214, 127, 16},  {2165, 0x218, 127, 0},   {2167, 0x21C, 4095, 20},
    {2169, 0x220, 15, 24},   {2171, 0x224, 15, 24},   {2173, 0x260, 2047, 0},
    {2175, 0x260, 2047, 11}, {2177, 0x260, 1023, 22}, {2179, 0x214, 63, 0},
    {2181, 0x20C, 31, 24},   {2183, 0x228, 31, 8},    {2185, 0x228, 15, 0},
    {2187, 0x224, 15, 16},   {2189, 0x224, 15, 8},    {2191, 0x224, 15, 0},
    {2193, 0x220, 15, 16},   {2195, 0x220, 15, 8},    {2197, 0x220, 15, 0},
    {2199, 0x254, 31, 24},
};
static_assert(std::size(kUmcTimings) == 31);

struct VoltageRow {
  uint16_t key;
  Guid protocol;
};
// These rows hold for any processor kind, and none of their keys occurs in the timing tables.
constexpr VoltageRow kVoltageRows[] = {
    {1810, kCoreVoltageProtocolGuid},
    {1836, kSocVoltageProtocolGuid},
    {1909, kMemoryVoltageProtocolGuid},
    {1912, Guid{"D9E31335-3EAE-43A0-927D-353E730E9C02"}},
    {1915, Guid{"7A820971-026C-4413-8509-D128274A2B7B"}},
    {1918, Guid{"100B7135-7E0D-4F78-A011-5CBD6839E92A"}},
    {1922, Guid{"9655D846-8F47-4C1C-BC18-97C1837393AE"}},
    {1930, Guid{"BA096440-09FB-4703-A9FB-10EF9CA40778"}},
    {1932, Guid{"B5C460EC-F065-4B46-A46C-57A579B0BDA3"}},
};

// Family 15h: the DCT registers.
constexpr PciFunction kDctSelectFunction{0, 24, 1};
constexpr PciFunction kDctFunction{0, 24, 2};
constexpr uint16_t kDctSelect = 0x10C;
// The bits that hold the controller's number; SelectDct clears them before it puts in the new one.
constexpr uint32_t kDctSelectBits = 0x7;
constexpr uint16_t kDctChannelPresence[] = {0x40, 0x48};
constexpr uint16_t kDctIndirectIndex = 0x98;
constexpr uint16_t kDctIndirectData = 0x9C;
constexpr uint32_t kDctIndirectDone = 1u << 31;
// The controller answers within microseconds; past this many polls it has not answered at all.
constexpr int kDctIndirectPolls = 1000;
constexpr uint16_t kDimmCountKey = 2023;
constexpr uint16_t kRoundTripKey = 1989;
constexpr uint16_t kRoundTripLevel1Shift = 16;
constexpr uint16_t kReadLatencyKey = 2147;
constexpr uint16_t kReadLatencyLevel1Shift = 8;

// Family 17h: the UMC registers, behind the system-management index and data registers.
constexpr PciFunction kRootComplex{0, 0, 0};
constexpr uint32_t kUmcBlocks[] = {0x50000, 0x150000};
constexpr uint32_t kUmcPresenceOffset = 0x200;
constexpr uint32_t kUmcPresenceMask = 0x7F;

// A tile of this level shows a plain zero, without a look at the hardware.
constexpr uint8_t kZeroTileLevel = 4;

// What the screen found of the memory channels, reached only in this file.
struct Channels {
  bool a = false;  // tiles of level 1
  bool b = false;  // tiles of level 0
} channels;

using enum ProcessorKind;

ProcessorKind Kind() { return static_cast<ProcessorKind>(QueryHardwareMonitor().processor_kind); }

// The result points into the constant table, so it stays valid; null means that the prompt has no
// row there.
const RegisterRow* Find(std::span<const RegisterRow> table, StringId prompt) {
  const auto row = std::ranges::find(table, std::to_underlying(prompt), &RegisterRow::key);
  return row == table.end() ? nullptr : &*row;
}

const VoltageRow* FindVoltage(StringId prompt) {
  const auto row = std::ranges::find(kVoltageRows, std::to_underlying(prompt), &VoltageRow::key);
  return row == std::end(kVoltageRows) ? nullptr : &*row;
}

// Later reads through kDctFunction concern the controller chosen here. The other bits of the
// register are written back as they were.
void SelectDct(uint8_t dct) {
  const uint32_t select = ReadPciConfig32(kDctSelectFunction, kDctSelect) & ~kDctSelectBits;
  WritePciConfig32(kDctSelectFunction, kDctSelect, select | dct);
}

bool DctHasModules() {
  return std::ranges::any_of(kDctChannelPresence,
                             [](uint16_t reg) { return ReadPciConfig32(kDctFunction, reg) != 0; });
}

// The address goes into the index register first, and the data register then shows what lies
// there. Another access through the same pair must not come between the two.
uint32_t ReadSmn(uint32_t address) {
  WritePciConfig32(kRootComplex, hardware::kSmnIndexRegister, address);
  return ReadPciConfig32(kRootComplex, hardware::kSmnDataRegister);
}

// Clears the old result, then probes both channels. On a Dct processor controller 1 stays selected
// afterwards, so a reader cannot assume controller 0.
void FindChannels(ProcessorKind kind) {
  channels = {};
  if (kind == Dct) {
    SelectDct(0);
    channels.b = DctHasModules();
    SelectDct(1);
    channels.a = DctHasModules();
    return;
  }
  const bool first = (ReadSmn(kUmcBlocks[0] + kUmcPresenceOffset) & kUmcPresenceMask) != 0;
  const bool second = (ReadSmn(kUmcBlocks[1] + kUmcPresenceOffset) & kUmcPresenceMask) != 0;
  // On UmcFirst the first block is level 1, on UmcSecond it is level 0. UmcTimingText must pair
  // them the same way, or a tile would show the other channel's values.
  channels = kind == UmcFirst ? Channels{first, second} : Channels{second, first};
}

// For the row {1979, 0x200, 31, 8} a register value of 0x0B0A gives 0x0B, which is 11.
uint32_t Field(uint32_t value, const RegisterRow& row, uint8_t shift) {
  return (value >> shift) & row.mask;
}

String DctTimingText(const RegisterRow& row, uint8_t level) {
  SelectDct(level);
  uint8_t shift = row.shift;
  if (row.key == kRoundTripKey) shift = level == 0 ? 0 : kRoundTripLevel1Shift;
  // Both channels share this register, a byte for each: 0x1A18 reads as 24 at level 0 and as 26 at
  // level 1.
  if (row.key == kReadLatencyKey) shift = level == 0 ? 0 : kReadLatencyLevel1Shift;
  uint32_t value = Field(ReadPciConfig32(kDctFunction, static_cast<uint16_t>(row.reg)), row, shift);
  // The field holds one less than the number shown: 0 appears as 1, and 1 as 2.
  if (row.key == kDimmCountKey) ++value;
  return Format(u"%5d", value);
}

String UmcTimingText(ProcessorKind kind, const RegisterRow& row, uint8_t level) {
  // UmcFirst at level 1 and UmcSecond at level 0 both make the two sides equal and read block 0;
  // the other two pairings read block 1.
  const bool first_block = (kind == UmcFirst) == (level != 0);
  const uint32_t base = kUmcBlocks[first_block ? 0 : 1];
  return Format(u"%5d", Field(ReadSmn(base + row.reg), row, row.shift));
}

String VoltageText(StringId prompt) {
  const VoltageRow* row = FindVoltage(prompt);
  auto* protocol =
      row ? static_cast<VoltageReadingProtocol*>(LocateProtocol(row->protocol)) : nullptr;
  uint64_t mv = 0;
  // A prompt without a row, an absent protocol, a failed read and a reading of zero all look the
  // same on the screen.
  if (!protocol || Failed(protocol->ReadMillivolts(&mv)) || mv == 0) return u"0.000V";
  const uint64_t r = mv % 1000;
  // The zeros after the point are written out by hand: 1005 mV leaves 5 and gives 1.005V, 1050
  // leaves 50 and gives 1.050V, and 1350 leaves 350 and gives 1.350V.
  if (r < 10) return Format(u"%d.00%1dV", mv / 1000, r);
  if (r < 100) return Format(u"%d.0%2dV", mv / 1000, r);
  return Format(u"%d.%3dV", mv / 1000, r);
}

// The texts are five characters wide, like those made with %5d, so the tiles line up.
struct FixedText {
  uint32_t value;
  const char16_t* text;
};
constexpr FixedText kTerminations[] = {{0, u"    0"},  {1, u"  120"},  {3, u"   60"}, {7, u"   40"},
                                       {15, u"   30"}, {31, u"   24"}, {63, u"   20"}};
constexpr FixedText kDriveStrengths[] = {
    {0, u"    0"},   {1, u"  480"},   {4, u"  240"},   {5, u"  160"},   {12, u"  120"},
    {13, u"   96"},  {15, u"   80"},  {21, u"   68"},  {48, u"   60"},  {49, u" 53.3"},
    {52, u"   48"},  {53, u" 43.6"},  {112, u"   40"}, {113, u" 36.9"}, {116, u" 34.3"},
    {117, u"   32"}, {124, u"   30"}, {125, u" 28.2"}, {127, u" 26.7"}};

// A code that the table does not list gets the same text as code 0.
String Lookup(std::span<const FixedText> table, uint32_t value) {
  const auto row = std::ranges::find(table, value, &FixedText::value);
  return row == table.end() ? u"    0" : row->text;
}

}  // namespace

std::optional<String> GetTimingText(StringId prompt, uint8_t level) {
  const RegisterRow* row = Find(kDctIndirect, prompt);
  // FormatMemoryDetailText looks the prompt up before it calls, so this text can reach only other
  // callers.
  if (!row) return u"xxxxx";
  SelectDct(level);
  // Writing the index starts the access. The data register is read only after the done bit has
  // appeared in the index register.
  WritePciConfig32(kDctFunction, kDctIndirectIndex, row->reg);
  int polls = 0;
  while (!(ReadPciConfig32(kDctFunction, kDctIndirectIndex) & kDctIndirectDone)) {
    if (++polls == kDctIndirectPolls) return std::nullopt;
  }
  const uint32_t value = Field(ReadPciConfig32(kDctFunction, kDctIndirectData), *row, row->shift);
  constexpr uint16_t kLastTermination = 2028;
  if (row->key <= kLastTermination) return Lookup(kTerminations, value);
  return Lookup(kDriveStrengths, value);
}

// Probes the channels on each call, whichever question is asked, so the texts formatted next go by
// what was found just now. The result 1 stands for two tiles, levels 0 and 1.
std::optional<uint8_t> LookupQuestionInTimingTables(StringId prompt) {
  constexpr uint8_t kTwoChannels = 1;
  const ProcessorKind kind = Kind();
  if (kind == Dct) {
    FindChannels(kind);
    if (Find(kDctTimings, prompt) || Find(kDctIndirect, prompt)) return kTwoChannels;
  } else if (kind == UmcFirst || kind == UmcSecond) {
    FindChannels(kind);
    if (Find(kUmcTimings, prompt)) return kTwoChannels;
  } else {
    // A processor without a timing table must not keep channels from an earlier probe.
    channels = {};
  }
  if (FindVoltage(prompt)) return kVoltageTileLevel;
  return std::nullopt;
}

std::optional<String> FormatMemoryDetailText(StringId prompt, uint8_t level) {
  // Levels 255 and 4 are special and have to be handled before the test for levels above 1, which
  // would leave them blank.
  if (level == kVoltageTileLevel) return VoltageText(prompt);
  if (level == kZeroTileLevel) return Format(u"%3d", 0);
  if (level > 1) return String{};
  if (!(level == 0 ? channels.b : channels.a)) return String{};
  const ProcessorKind kind = Kind();
  if (kind == Dct) {
    if (const RegisterRow* row = Find(kDctTimings, prompt)) return DctTimingText(*row, level);
    // A controller that does not answer leaves the tile blank rather than holding up the screen.
    if (Find(kDctIndirect, prompt)) return GetTimingText(prompt, level).value_or(String{});
    return String{};
  }
  if (kind == UmcFirst || kind == UmcSecond) {
    if (const RegisterRow* row = Find(kUmcTimings, prompt)) return UmcTimingText(kind, *row, level);
  }
  return String{};
}

}  // namespace frontend
