#include "board/sensors/sensors.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "board/sensors/fan_controller.h"
#include "board/sensors/memory_controller.h"
#include "board/sensors/memory_profiles.h"
#include "board/setup/form_ids.h"
#include "board/setup/form_set.h"
#include "platform/format.h"
#include "platform/protocol.h"
#include "platform/protocols/platform_sensors.h"
#include "platform/text.h"

namespace board {
namespace {

constexpr uint32_t kProcessorMhz = 3600;
constexpr uint32_t kMemoryMhz = 3200;
constexpr uint32_t kMemoryMb = 16384;
constexpr uint32_t kSecondClockTenthMhz = 16000;
constexpr uint32_t kCoreRatioThousandths = 36250;
constexpr uint64_t kMemoryMillivolts = 1350;
constexpr int32_t kSocMillivolts = 1100;
constexpr int32_t kBoardTemperatureTenths = 345;
// Each reading moves by up to this many steps about its centre, a step at each read.
constexpr int32_t kWanderSteps = 8;
// What one step is worth in each kind of reading; the board's temperature moves by a tenth.
constexpr int32_t kProcessorWanderTenths = 5;
constexpr int32_t kVoltageWanderMillivolts = 2;
constexpr int32_t kFanWanderRpm = 3;

struct FanSpec {
  Sensor sensor;
  int32_t full_speed_rpm;
};
constexpr FanSpec kFans[kFanCount] = {
    {Sensor::CpuFan, 2400}, {Sensor::ChassisFan1, 1800}, {Sensor::ChassisFan2, 1800}};

struct Rail {
  Sensor sensor;
  int32_t millivolts;
};
constexpr Rail kRails[] = {{Sensor::CoreVoltage, 1225},
                           {Sensor::Rail3V3, 3312},
                           {Sensor::Rail5V, 5040},
                           {Sensor::Rail12V, 12096}};

struct Module {
  const char16_t* name;
  uint64_t size_mb;
};
// Slots A1, A2, B1, B2: one module on each channel.
constexpr std::array<Module, 4> kModules = {
    {{u"VELK DDR4-3200", kMemoryMb / 2}, {}, {u"VELK DDR4-3200", kMemoryMb / 2}, {}}};

struct Sensors {
  int32_t processor_tenths = 452;
  bool processor_held = false;
  uint32_t step = 0;
  char processor_name[64] = "VELK Reference 8-Core Processor with Integrated Graphics";
} sensors;

// A triangle wave of the read count, -kWanderSteps..kWanderSteps.
int32_t Wander() {
  const auto phase = static_cast<int32_t>(sensors.step++ % (4 * kWanderSteps));
  return phase < 2 * kWanderSteps ? phase - kWanderSteps : 3 * kWanderSteps - phase;
}

int32_t ReadTemperature(Sensor sensor) {
  switch (sensor) {
    case Sensor::ProcessorTemperature:
      return sensors.processor_tenths +
             (sensors.processor_held ? 0 : kProcessorWanderTenths * Wander());
    case Sensor::BoardTemperature: return kBoardTemperatureTenths + Wander();
    default: return 0;
  }
}

int32_t ReadVoltage(Sensor sensor) {
  const auto rail = std::ranges::find(kRails, sensor, &Rail::sensor);
  return rail == std::end(kRails) ? 0 : rail->millivolts + kVoltageWanderMillivolts * Wander();
}

int32_t ReadFanSpeed(Sensor sensor) {
  const auto fan = std::ranges::find(kFans, sensor, &FanSpec::sensor);
  if (fan == std::end(kFans)) return 0;
  const auto index = static_cast<size_t>(fan - kFans);
  const uint8_t duty = FanDuty(index, sensors.processor_tenths / 10);
  if (duty == 0) return 0;
  return fan->full_speed_rpm * duty / kFullDuty + kFanWanderRpm * Wander();
}

Status ReadMemoryVoltage(uint64_t* millivolts) {
  if (!millivolts) return Status::InvalidParameter;
  *millivolts = kMemoryMillivolts;
  return Status::Success;
}

// The tuning page's tiles read the core as the monitor does.
Status ReadCoreVoltage(uint64_t* millivolts) {
  if (!millivolts) return Status::InvalidParameter;
  *millivolts = static_cast<uint64_t>(ReadVoltage(Sensor::CoreVoltage));
  return Status::Success;
}

Status ReadSocVoltage(uint64_t* millivolts) {
  if (!millivolts) return Status::InvalidParameter;
  *millivolts = static_cast<uint64_t>(kSocMillivolts + kVoltageWanderMillivolts * Wander());
  return Status::Success;
}

Status GetProcessorRecord(ProcessorNameProtocol*, uint64_t, ProcessorNameProtocol::Record** out) {
  // Handed out to callers, who read it after this returns.
  static ProcessorNameProtocol::Record record{};
  if (!out) return Status::InvalidParameter;
  record.name = sensors.processor_name;
  *out = &record;
  return Status::Success;
}

Status GetModule(uint32_t slot, DimmInfoProtocol::Module* module) {
  if (slot >= kModules.size() || !kModules[slot].name || !module) return Status::NotFound;
  *module = {};
  std::ranges::copy(StringView{kModules[slot].name}, module->name);
  module->size_mb = kModules[slot].size_mb;
  module->speed_mhz = kMemoryMhz;
  return Status::Success;
}

Status ReadPlatformByte(HardwareMonitorProtocol*, uint16_t key, uint8_t* value) {
  if (key != HardwareMonitorProtocol::kPlatformByteKey || !value) return Status::NotFound;
  *value = std::to_underlying(ProcessorKind::UmcFirst);
  return Status::Success;
}

Status Unsupported(HardwareMonitorProtocol*) { return Status::Unsupported; }

// ---- The monitor form: each reading is the text of its question's first option.

String Tenths(int32_t tenths, StringView unit) {
  return Format(u"%d.%d %s", tenths / 10, tenths % 10, unit);
}
String Millivolts(int32_t mv) { return Format(u"%d.%03d V", mv / 1000, mv % 1000); }

struct Reading {
  QuestionId question;
  TextId text;
  String (*read)();
};
const Reading kReadings[] = {
    {QuestionId::CpuTemperature, TextId::CpuTemperature,
     [] { return Tenths(ReadTemperature(Sensor::ProcessorTemperature), u"°C"); }},
    {QuestionId::BoardTemperature, TextId::BoardTemperature,
     [] { return Tenths(ReadTemperature(Sensor::BoardTemperature), u"°C"); }},
    {QuestionId::CpuFanSpeed, TextId::CpuFanSpeed,
     [] { return Format(u"%d RPM", ReadFanSpeed(Sensor::CpuFan)); }},
    {QuestionId::ChassisFan1Speed, TextId::ChassisFan1Speed,
     [] { return Format(u"%d RPM", ReadFanSpeed(Sensor::ChassisFan1)); }},
    {QuestionId::ChassisFan2Speed, TextId::ChassisFan2Speed,
     [] { return Format(u"%d RPM", ReadFanSpeed(Sensor::ChassisFan2)); }},
    {QuestionId::CoreVoltage, TextId::CoreVoltage,
     [] { return Millivolts(ReadVoltage(Sensor::CoreVoltage)); }},
    {QuestionId::Rail3V3, TextId::Rail3V3, [] { return Millivolts(ReadVoltage(Sensor::Rail3V3)); }},
    {QuestionId::Rail5V, TextId::Rail5V, [] { return Millivolts(ReadVoltage(Sensor::Rail5V)); }},
    {QuestionId::Rail12V, TextId::Rail12V, [] { return Millivolts(ReadVoltage(Sensor::Rail12V)); }},
};
// The reading's question holds this while the user watches it, and another choice to ignore it.
constexpr uint64_t kWatched = 0;

Status SetReadingTexts() {
  for (const Reading& reading : kReadings) {
    TRY(SetFormText(reading.text, reading.read()));
    // The browser polls each reading that it shows, and the reading is taken then: once per
    // poll, when the change has been made. Each text is set in every language, which the HII
    // database pays for by rebuilding a string package each time, so a broadcast to every question
    // (at setup start and end) leaves the texts of the last reading.
    SetQuestionHandler(reading.question, [&reading](efi::BrowserAction action, uint64_t value) {
      if (action != efi::BrowserAction::Changed || value != kWatched) return Status::Unsupported;
      return SetFormText(reading.text, reading.read());
    });
  }
  return Status::Success;
}

Status SetMachineTexts() {
  TRY(SetFormText(TextId::ProcessorName, Widen(sensors.processor_name)));
  TRY(SetFormText(TextId::ProcessorSpeed, Format(u"%d MHz", kProcessorMhz)));
  TRY(SetFormText(TextId::TotalMemory, Format(u"%d MB", kMemoryMb)));
  const TextId slots[] = {TextId::DimmA1, TextId::DimmA2, TextId::DimmB1, TextId::DimmB2};
  for (size_t slot = 0; slot < kModules.size(); ++slot) {
    const Module& module = kModules[slot];
    TRY(SetFormText(slots[slot], module.name ? Format(u"%s %d MB %d MHz", module.name,
                                                      module.size_mb, kMemoryMhz)
                                             : String{u"N/A"}));
  }
  return Status::Success;
}

}  // namespace

Status InstallSensors() {
  // The interfaces are installed, so they must outlive this call.
  static PlatformSpeedInfoProtocol speed{kProcessorMhz, kSecondClockTenthMhz, kCoreRatioThousandths,
                                         kMemoryMhz, kMemoryMb};
  static SensorReadingProtocol readings{ReadTemperature, ReadVoltage, ReadFanSpeed};
  static VoltageReadingProtocol memory_voltage{ReadMemoryVoltage};
  static VoltageReadingProtocol core_voltage{ReadCoreVoltage};
  static VoltageReadingProtocol soc_voltage{ReadSocVoltage};
  static ProcessorNameProtocol name{GetProcessorRecord};
  static DimmInfoProtocol dimms{GetModule};
  static HardwareMonitorProtocol monitor{Unsupported, ReadPlatformByte};

  sensors = {};
  TRY(InstallProtocol(&speed));
  TRY(InstallProtocol(&readings));
  const std::pair<const Guid&, VoltageReadingProtocol*> rails[] = {
      {kMemoryVoltageProtocolGuid, &memory_voltage},
      {kCoreVoltageProtocolGuid, &core_voltage},
      {kSocVoltageProtocolGuid, &soc_voltage}};
  for (const auto& [guid, rail] : rails) {
    efi::Handle handle = nullptr;
    TRY(InstallProtocol(handle, guid, rail));
  }
  TRY(InstallProtocol(&name));
  TRY(InstallProtocol(&dimms));
  TRY(InstallProtocol(&monitor));
  TRY(InstallFanController());
  TRY(InstallMemoryProfiles());
  ProgramMemoryController();
  TRY(SetReadingTexts());
  return SetMachineTexts();
}

void HoldProcessorTemperature(int32_t tenths) {
  sensors.processor_tenths = tenths;
  sensors.processor_held = true;
}

}  // namespace board
