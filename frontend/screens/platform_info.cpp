/*
 * Turns readings from the platform's protocols into the coloured texts of the setup screens, and
 * keeps the tuning mode in the setup variable in step with two bytes of the O.C. settings
 * variable. A summary request first checks that the variables and the reading's service are there,
 * then fetches the number through GetHardwareMonitorReading and formats it. Protocols are located
 * anew at each call and missing ones give 0 or a substitute text. The state kept between calls is
 * the pair of O.C. bytes last loaded or written, against which the sync detects a change made
 * elsewhere.
 */
#include "frontend/screens/platform_info.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/services/engine_service.h"
#include "engine/state.h"
#include "frontend/screens/storage_inventory.h"
#include "frontend/tools/fan_model.h"
#include "platform/format.h"
#include "platform/hardware.h"
#include "platform/protocol.h"
#include "platform/protocols/platform_sensors.h"
#include "platform/protocols/setup_variable.h"
#include "platform/settings.h"
#include "platform/text.h"

namespace frontend {
namespace {

// Bytes of the board's variables that these texts read or keep in step.
constexpr size_t kTuningModeByte = offsetof(SetupVariable, system_tuning_mode);
// The one mode without a preset pair: the sync sets it when the O.C. bytes no longer match the
// remembered ones, and WriteTuningModeToOcSettings leaves those bytes alone for it.
constexpr uint8_t kTuningModeByHand = 3;
constexpr size_t kOcPowerSavingByte = 13;
constexpr size_t kOcPerformanceBoostByte = 8;
constexpr size_t kVentraFanBlockSize = 18;
constexpr size_t kVentraLowLimitByte = 4;
constexpr StringView kVentraName = u"Ventra";

// Past this, a processor's name is broken over two lines.
constexpr size_t kNameLineLength = 38;
// Leaves out the low four bits, the stepping, so 0x00800F82 matches as well as 0x00800F80.
constexpr uint32_t kFamily17hModel8Mask = 0x00FF0FF0;
constexpr uint32_t kFamily17hModel8 = 0x00800F80;

// The normal bands of the readings, in the readings' own units.
constexpr uint64_t kCoreVoltageHigh = 1630;
constexpr uint64_t kProcessorTemperatureHot = 85;
constexpr uint64_t kBoardTemperatureHot = 60;
constexpr uint64_t kMemoryVoltageHigh = 2000;
struct Band {
  uint64_t low, high;
};
// Ten percent to either side of the nominal voltage, in millivolts: 3300 - 330 = 2970 and 3300 +
// 330 = 3630.
constexpr Band kRail3V3{2970, 3630};
constexpr Band kRail5V{4500, 5500};
constexpr Band kRail12V{10800, 13200};
// A fan's limit byte counts hundreds of revolutions, from 100; at 100 there is no limit.
constexpr uint64_t kNoFanLimit = 100;

constexpr std::array<const char16_t*, kDimmCount> kDimmNames = {u"DIMM_A1", u"DIMM_A2", u"DIMM_B1",
                                                                u"DIMM_B2"};

// 0xFF in either byte means that nothing has been remembered yet; the sync then takes the current
// bytes as its starting point.
struct OcSettingsState {
  static constexpr uint8_t kUnknown = 0xFF;
  uint8_t power_saving = kUnknown;
  uint8_t performance_boost = kUnknown;
};

// Kept for the whole boot, across starts of setup, and reached only in this file.
struct PlatformInfo {
  OcSettingsState remembered;
} info;

// A variable that cannot be found becomes an empty view, so callers test the size before they
// index. Writes through the view are how a setting is changed here.
MutableBytes FindBoardVariable(StringView name, const Guid& guid) {
  Result<MutableBytes> found = engine::FindCachedVariable(name, guid);
  return found ? *found : MutableBytes{};
}

MutableBytes SetupBytes() { return FindBoardVariable(SetupVariable::kName, kSetupVariableGuid); }
MutableBytes VentraBytes() { return FindBoardVariable(kVentraName, kSetupVariableGuid); }
MutableBytes OcSettingsBytes() { return FindBoardVariable(kOcSettingsName, kOcSettingsGuid); }

// Takes the method to call as a member pointer, so temperature, voltage and fan readings share one
// check for a missing service. The result may be negative; callers pass it through NonNegative.
int32_t ReadSensor(int32_t (*SensorReadingProtocol::*read)(Sensor), Sensor sensor) {
  auto* sensors = LocateProtocol<SensorReadingProtocol>();
  return sensors ? (sensors->*read)(sensor) : 0;
}

// A negative reading cast straight to uint64_t would become a huge number and pass every upper
// limit.
uint64_t NonNegative(int32_t value) { return value > 0 ? static_cast<uint64_t>(value) : 0; }

uint64_t ReadMemoryVoltage() {
  auto* protocol = static_cast<VoltageReadingProtocol*>(LocateProtocol(kMemoryVoltageProtocolGuid));
  uint64_t millivolts = 0;
  if (!protocol || Failed(protocol->ReadMillivolts(&millivolts))) return 0;
  return millivolts;
}

String Colored(StringView colour, StringView text) { return String{colour} + String{text}; }

// The three-digit padding keeps the zeros after the point: 1005 gives "1.005 V". The caller
// decides on red, because some voltages have only an upper limit and the rails have a band.
String VoltageText(uint64_t millivolts, bool red) {
  return Colored(red ? kRedText : StringView{},
                 Format(u"%d.%03d V", millivolts / 1000, millivolts % 1000));
}

// Reaching the limit is already red: with 85, a reading of 85 is red and 84 is not.
String TemperatureText(uint64_t degrees, uint64_t hot) {
  return Colored(degrees >= hot ? kRedText : StringView{}, Format(u"%d°C", degrees));
}

bool Outside(uint64_t value, Band band) { return value < band.low || value > band.high; }

// A speed of 0 is shown as absent, whether the fan stands still or could not be read. A limit byte
// of 5 means (5 + 1) * 100 = 600, so 600 RPM is red and 601 is not; byte 0 gives 100, which
// switches the check off.
String FanText(uint64_t rpm, uint8_t limit_byte) {
  if (rpm == 0) return Colored(kGreyText, u"N/A");
  const uint64_t limit = (uint64_t{limit_byte} + 1) * 100;
  const bool slow = limit != kNoFanLimit && rpm <= limit;
  return Colored(slow ? kRedText : StringView{}, Format(u"%d RPM", rpm));
}

// Works on a copy: the name is the provider's, and breaking it there would break it again at each
// call.
String ProcessorNameText() {
  auto* protocol = LocateProtocol<ProcessorNameProtocol>();
  ProcessorNameProtocol::Record* record = nullptr;
  if (!protocol || Failed(protocol->GetRecord(protocol, 0, &record)) || !record || !record->name)
    return u" ";
  std::string name{record->name};
  // The break replaces the last space among the first 38 characters, so the first line holds at
  // most 37. A name without a space there stays on one line.
  if (name.size() >= kNameLineLength) {
    const size_t space = std::string_view{name}.substr(0, kNameLineLength).rfind(' ');
    if (space != std::string::npos) name[space] = '\n';
  }
  return Widen(name);
}

// Each fan has its own block: the limit of fan 2 is at 18 * 2 + 4 = 40. A variable too short for
// that gives 0, which FanText takes as no limit.
uint8_t FanLimitByte(size_t fan) {
  const MutableBytes ventra = VentraBytes();
  const size_t offset = kVentraFanBlockSize * fan + kVentraLowLimitByte;
  return offset < ventra.size() ? ventra[offset] : 0;
}

String FanSummary(Reading reading, size_t fan, uint64_t* raw) {
  const uint64_t rpm = GetHardwareMonitorReading(reading);
  if (raw) *raw = rpm;
  return FanText(rpm, FanLimitByte(fan));
}

using enum Reading;

String SummaryText(SummaryKind kind, uint64_t* raw) {
  const auto value = [](Reading reading) { return GetHardwareMonitorReading(reading); };
  switch (kind) {
    case SummaryKind::BoardAndBios:
      return Format(u"%a    BIOS Ver. %a%a", settings::kModel, settings::kVersionMajor,
                    settings::kVersionMinor);
    case SummaryKind::ProcessorName: return ProcessorNameText();
    case SummaryKind::ProcessorClock: return Format(u"%d MHz", value(ProcessorMhz));
    case SummaryKind::SecondClock: {
      // The reading is in tenths: 998 becomes "99.8 MHz".
      const uint64_t tenths = value(SecondClock);
      return Format(u"%d.%d MHz", tenths / 10, tenths % 10);
    }
    case SummaryKind::Ratio: return FormatRatio(static_cast<uint32_t>(value(Ratio)));
    case SummaryKind::CoreVoltage: {
      const uint64_t mv = value(CoreVoltage);
      return VoltageText(mv, mv > kCoreVoltageHigh);
    }
    case SummaryKind::ProcessorTemperature:
      return TemperatureText(value(ProcessorTemperature), kProcessorTemperatureHot);
    case SummaryKind::BoardTemperature:
      return TemperatureText(value(BoardTemperature), kBoardTemperatureHot);
    case SummaryKind::Memory:
      return Format(u"%d MB (DDR4 %dMHz)", value(MemoryMb), value(MemoryMhz));
    case SummaryKind::MemoryClock: return Format(u"%d MHz", value(MemoryMhz));
    case SummaryKind::MemoryVoltage: {
      const uint64_t mv = value(MemoryVoltage);
      return VoltageText(mv, mv > kMemoryVoltageHigh);
    }
    case SummaryKind::MemorySize: return Format(u"%d MB", value(MemoryMb));
    case SummaryKind::Rail3V3:
      return VoltageText(value(Rail3V3), Outside(value(Rail3V3), kRail3V3));
    case SummaryKind::Rail5V: return VoltageText(value(Rail5V), Outside(value(Rail5V), kRail5V));
    case SummaryKind::Rail12V:
      return VoltageText(value(Rail12V), Outside(value(Rail12V), kRail12V));
    // The number is the fan's block in the Ventra variable and must belong to the reading beside
    // it, or the speed would be judged by another fan's limit.
    case SummaryKind::CpuFan: return FanSummary(CpuFan, 0, raw);
    case SummaryKind::ChassisFan1: return FanSummary(ChassisFan1, 1, raw);
    case SummaryKind::ChassisFan2: return FanSummary(ChassisFan2, 2, raw);
  }
  // Reached only with a number that is no enumerator, such as 11, the gap before MemorySize.
  return VoltageText(0, false);
}

// Without the service that measures it, a reading is shown as absent rather than as 0.
bool HasReadingSource(SummaryKind kind) {
  switch (kind) {
    case SummaryKind::ProcessorClock:
    case SummaryKind::SecondClock:
    case SummaryKind::Ratio:
    case SummaryKind::Memory:
    case SummaryKind::MemoryClock:
    case SummaryKind::MemorySize: return LocateProtocol<PlatformSpeedInfoProtocol>() != nullptr;
    case SummaryKind::CoreVoltage:
    case SummaryKind::ProcessorTemperature:
    case SummaryKind::BoardTemperature:
    case SummaryKind::Rail3V3:
    case SummaryKind::Rail5V:
    case SummaryKind::Rail12V: return LocateProtocol<SensorReadingProtocol>() != nullptr;
    case SummaryKind::MemoryVoltage: return LocateProtocol(kMemoryVoltageProtocolGuid) != nullptr;
    // The fans come here too: without the sensor service their speed is 0, which FanText already
    // shows as N/A.
    default: return true;
  }
}

// Indexes without a check, so call it only after HasOcSettings has accepted the same bytes.
void RememberOcSettings(MutableBytes oc) {
  info.remembered = {oc[kOcPowerSavingByte], oc[kOcPerformanceBoostByte]};
}

// The higher of the two offsets is 13, so at least 14 bytes are needed.
bool HasOcSettings(MutableBytes oc) {
  return oc.size() > std::max(kOcPowerSavingByte, kOcPerformanceBoostByte);
}

}  // namespace

uint64_t GetHardwareMonitorReading(Reading reading) {
  auto* speed = LocateProtocol<PlatformSpeedInfoProtocol>();
  const auto speed_value = [speed](uint32_t PlatformSpeedInfoProtocol::* field) -> uint64_t {
    return speed ? speed->*field : 0;
  };
  constexpr auto kTemperature = &SensorReadingProtocol::ReadTemperature;
  constexpr auto kVoltage = &SensorReadingProtocol::ReadVoltage;
  constexpr auto kFan = &SensorReadingProtocol::ReadFanSpeed;
  switch (reading) {
    case ProcessorMhz: return speed_value(&PlatformSpeedInfoProtocol::processor_mhz);
    case SecondClock: return speed_value(&PlatformSpeedInfoProtocol::second_clock_tenth_mhz);
    case Ratio: return speed_value(&PlatformSpeedInfoProtocol::core_ratio_thousandths);
    case MemoryMhz: return speed_value(&PlatformSpeedInfoProtocol::memory_mhz);
    case MemoryMb: return speed_value(&PlatformSpeedInfoProtocol::memory_mb);
    case CoreVoltage: return NonNegative(ReadSensor(kVoltage, Sensor::CoreVoltage));
    case ProcessorTemperature:
      // The division drops the remainder: a raw 849 becomes 84 and stays below the hot limit of
      // 85.
      return NonNegative(ReadSensor(kTemperature, Sensor::ProcessorTemperature) / 10);
    case BoardTemperature:
      return NonNegative(ReadSensor(kTemperature, Sensor::BoardTemperature) / 10);
    case MemoryVoltage: return ReadMemoryVoltage();
    case Rail12V: return NonNegative(ReadSensor(kVoltage, Sensor::Rail12V));
    case Rail5V: return NonNegative(ReadSensor(kVoltage, Sensor::Rail5V));
    case Rail3V3: return NonNegative(ReadSensor(kVoltage, Sensor::Rail3V3));
    case CpuFan: return NonNegative(ReadSensor(kFan, Sensor::CpuFan));
    case ChassisFan1: return NonNegative(ReadSensor(kFan, Sensor::ChassisFan1));
    case ChassisFan2: return NonNegative(ReadSensor(kFan, Sensor::ChassisFan2));
  }
  // Numbers without an enumerator, such as 6 and 9, end here.
  return 0;
}

std::optional<String> GetSystemSummaryText(SummaryKind kind, uint64_t* raw) {
  // Both variables must be cached for every kind, even for one that reads neither, such as the
  // board's name. When none is returned, `raw` is left untouched.
  if (SetupBytes().empty() || VentraBytes().empty() || !HasReadingSource(kind)) return std::nullopt;
  return SummaryText(kind, raw);
}

// The fraction keeps its leading zeros and loses its trailing ones: 36050 is 36.05x.
String FormatRatio(uint32_t thousandths) {
  const uint32_t whole = thousandths / 1000;
  uint32_t fraction = thousandths % 1000;
  // Needed before the loop below, which would never end on a fraction of 0.
  if (fraction == 0) return Format(u"%dx", whole);
  int digits = 3;
  while (fraction % 10 == 0) {
    fraction /= 10;
    --digits;
  }
  String text = Format(u"%d.", whole);
  const String tail = Format(u"%d", fraction);
  // Puts back the zeros lost when the fraction became a number. For 36050 the loop turns 50 with 3
  // digits into 5 with 2; the tail "5" is one short, so one zero goes before it. The fraction
  // always fits in `digits`, so the subtraction cannot wrap.
  text.append(static_cast<size_t>(digits) - tail.size(), u'0');
  return text + tail + u"x";
}

String GetDimmText(size_t slot) {
  if (slot >= kDimmCount) return {};
  String text = Colored(kGreyText, Format(u"%s: ", kDimmNames[slot])) + String{kWhiteText};
  auto* dimms = LocateProtocol<DimmInfoProtocol>();
  // Without the service the label stands alone; a slot whose module cannot be read gets N/A after
  // it.
  if (!dimms) return text;
  DimmInfoProtocol::Module module{};
  if (Failed(dimms->GetModule(static_cast<uint32_t>(slot), &module))) return text + u"N/A";
  // Ends the name at its first null character, or at the end of the field when there is none.
  const StringView name{module.name, std::ranges::find(module.name, u'\0')};
  return text + Format(u"%s %dMB %dMHz", name, module.size_mb, module.speed_mhz);
}

uint8_t GetTuningMode() {
  const MutableBytes setup = SetupBytes();
  return setup.size() > kTuningModeByte ? setup[kTuningModeByte] : 0;
}

void SetTuningMode(uint8_t mode) {
  const MutableBytes setup = SetupBytes();
  // Choosing the mode already set must do nothing: going on would overwrite the O.C. bytes and ask
  // for a needless reset.
  if (setup.size() <= kTuningModeByte || setup[kTuningModeByte] == mode) return;
  setup[kTuningModeByte] = mode;
  WriteTuningModeToOcSettings(mode);
  engine::State().reset_requested = true;
}

void WriteTuningModeToOcSettings(uint8_t mode) {
  struct Pair {
    uint8_t power_saving, performance_boost;
  };
  // Indexed by mode: 0 turns power saving on, 1 turns both off, 2 turns the boost on. Mode 3 has
  // no entry, so the size check returns before anything is written.
  constexpr Pair kPairs[] = {{1, 0}, {0, 0}, {0, 1}};
  const MutableBytes oc = OcSettingsBytes();
  if (!HasOcSettings(oc) || mode >= std::size(kPairs)) return;
  oc[kOcPowerSavingByte] = kPairs[mode].power_saving;
  oc[kOcPerformanceBoostByte] = kPairs[mode].performance_boost;
  // Without this the next sync would take the pair just written for a change made elsewhere and
  // switch the mode to 3.
  RememberOcSettings(oc);
}

// Sets the starting point for the sync. Called after an edit of the O.C. bytes, it would hide that
// edit, since the edited pair becomes the remembered one.
void LoadOcSettingsState() {
  const MutableBytes oc = OcSettingsBytes();
  if (HasOcSettings(oc)) RememberOcSettings(oc);
}

void SyncTuningModeWithOcSettings() {
  const MutableBytes oc = OcSettingsBytes();
  const MutableBytes setup = SetupBytes();
  if (!HasOcSettings(oc) || setup.size() <= kTuningModeByte) return;
  if (info.remembered.power_saving == OcSettingsState::kUnknown ||
      info.remembered.performance_boost == OcSettingsState::kUnknown) {
    RememberOcSettings(oc);
  }
  if (oc[kOcPowerSavingByte] != info.remembered.power_saving ||
      oc[kOcPerformanceBoostByte] != info.remembered.performance_boost) {
    // Any difference counts, even when the new pair belongs to another mode: with {1, 0}
    // remembered, {0, 0} gives mode 3 and not mode 1. The remembered pair stays, and restoring the
    // old bytes later does not bring the old mode back.
    setup[kTuningModeByte] = kTuningModeByHand;
  }
}

// One platform byte carries both answers, the kind under a mask and the flag in a bit. If it
// cannot be read, the kind is 0 and the flag false.
HardwareMonitorInfo QueryHardwareMonitor() {
  auto* monitor = LocateProtocol<HardwareMonitorProtocol>();
  uint8_t value = 0;
  if (!monitor ||
      Failed(monitor->ReadPlatformByte(monitor, HardwareMonitorProtocol::kPlatformByteKey, &value)))
    return {};
  return {static_cast<uint8_t>(value & HardwareMonitorProtocol::kKindMask),
          (value & HardwareMonitorProtocol::kSecondFlag) != 0};
}

bool IsFamily17hModel8Cpu() {
  return (hardware::Cpuid(hardware::kCpuidExtendedSignature).eax & kFamily17hModel8Mask) ==
         kFamily17hModel8;
}

// The storage rows are rebuilt here, but the remembered O.C. pair is not reset.
void InitPlatformInfo() {
  BuildFanModel();
  BuildStorageInventory();
  // Read once at setup start and dropped: the summary reads them again when it is shown.
  (void)GetHardwareMonitorReading(SecondClock);
  (void)GetHardwareMonitorReading(Ratio);
}

}  // namespace frontend
