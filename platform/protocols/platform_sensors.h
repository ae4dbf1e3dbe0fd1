// The board's closed services for its sensors, memory and fan controller. The setup driver finds
// them by GUID each time it needs them; each may be missing.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/base.h"

// Clocks and sizes that the platform measured at start.
struct PlatformSpeedInfoProtocol {
  static constexpr Guid kGuid{"C95F8BD2-6C07-488D-95D3-603597ACFABF"};

  uint32_t processor_mhz;
  uint32_t second_clock_tenth_mhz;
  uint32_t core_ratio_thousandths;
  uint32_t memory_mhz;
  uint32_t memory_mb;
};
static_assert(sizeof(PlatformSpeedInfoProtocol) == 20);

// Sensor numbers of this board.
enum class Sensor : uint16_t {
  None = 0,
  ProcessorTemperature = 2349,
  BoardTemperature = 2351,
  CpuFan = 2353,
  ChassisFan1 = 2355,
  ChassisFan2 = 2357,
  CoreVoltage = 2359,
  Rail3V3 = 2361,
  Rail5V = 2363,
  Rail12V = 2365,
};

struct SensorReadingProtocol {
  static constexpr Guid kGuid{"4F52A445-7682-45AB-CEB2-152E0C2DB4E6"};

  int32_t (*ReadTemperature)(Sensor sensor);  // tenths of a degree Celsius
  int32_t (*ReadVoltage)(Sensor sensor);      // millivolts
  int32_t (*ReadFanSpeed)(Sensor sensor);     // revolutions per minute
};

// The memory voltage and the nine further rails of the memory tuning forms share this shape.
struct VoltageReadingProtocol {
  Status (*ReadMillivolts)(uint64_t* millivolts);
};
inline constexpr Guid kMemoryVoltageProtocolGuid{"6895BF48-92A7-4AAE-BDC8-7E8B1231C4FF"};
inline constexpr Guid kCoreVoltageProtocolGuid{"2AE82C66-56F0-47CC-AC88-6413DF3D2B13"};
inline constexpr Guid kSocVoltageProtocolGuid{"6AFC9097-9A43-4BDC-80BF-487167967DB8"};

struct ProcessorNameProtocol {
  static constexpr Guid kGuid{"F109F361-370C-4D9C-B1AB-7CA2D4C8B3FF"};

  struct Record {
    uint64_t reserved[2];
    char* name;  // the provider's own buffer
  };

  Status (*GetRecord)(ProcessorNameProtocol* self, uint64_t reserved, Record** record);
};

struct DimmInfoProtocol {
  static constexpr Guid kGuid{"2B1A35EE-E799-40B4-A7BB-B3EA3535D1C7"};

  struct [[gnu::packed]] Module {
    char16_t name[52];
    uint64_t size_mb;
    uint64_t speed_mhz;
  };

  // An error for a slot without a module.
  Status (*GetModule)(uint32_t slot, Module* module);
};
static_assert(offsetof(DimmInfoProtocol::Module, size_mb) == 104);
static_assert(offsetof(DimmInfoProtocol::Module, speed_mhz) == 112);

struct ChipsetInfoProtocol {
  static constexpr Guid kGuid{"DB4A79AC-5BBB-4625-A69E-FEBF9D6D95EB"};
  static constexpr uint8_t kNoRootPort = 0xFF;

  struct [[gnu::packed]] Record {
    uint8_t reserved[28];
    uint8_t root_port;  // of the processor, towards the chipset
    uint8_t reserved_29[8];
    uint32_t pci_id;  // vendor in the low half
  };

  uint64_t reserved[3];
  const Record* record;
};
static_assert(offsetof(ChipsetInfoProtocol::Record, pci_id) == 37);
static_assert(offsetof(ChipsetInfoProtocol, record) == 24);

// What kind of processor and memory controllers the board carries.
enum class ProcessorKind : uint8_t {
  Unknown = 0,
  Dct = 1,        // family 15h
  UmcFirst = 2,   // family 17h, one model
  UmcSecond = 3,  // family 17h, the other
};

struct HardwareMonitorProtocol {
  static constexpr Guid kGuid{"9851740C-22E0-440D-9090-EF2D71C251C9"};
  static constexpr uint16_t kPlatformByteKey = 0x83B0;
  // Of the platform byte.
  static constexpr uint8_t kKindMask = 0x0F;
  static constexpr uint8_t kSecondFlag = 0x80;

  Status (*Reserved)(HardwareMonitorProtocol* self);
  Status (*ReadPlatformByte)(HardwareMonitorProtocol* self, uint16_t key, uint8_t* value);
};

// The memory modules' overclocking profiles. The choices are the profiles that the mode names, in
// order, then "Disabled"; the current choice and an applied one are indices into that list.
struct MemoryProfileProtocol {
  static constexpr Guid kGuid{"20E28787-DF32-4BDA-B7E7-CBBDA3371EF8"};
  static constexpr uint8_t kNoProfile = 255;

  enum class Mode : uint8_t { None = 0, FirstOnly = 1, SecondOnly = 2, Both = 3 };

  Mode (*GetMode)(MemoryProfileProtocol* self);
  // kNoProfile while none is applied.
  uint8_t (*GetCurrentProfile)(MemoryProfileProtocol* self);
  // The "Disabled" choice returns the memory to its own settings.
  Status (*ApplyProfile)(MemoryProfileProtocol* self, uint8_t choice);
  // Of the applied profile; "Disabled" while none is. The provider's own text.
  const char16_t* (*GetProfileName)(MemoryProfileProtocol* self);
};

// The banked 8-bit registers of the board's fan controller.
struct FanRegisterAccessProtocol {
  static constexpr Guid kGuid{"6903637D-EDB3-4B98-A0C3-D4AC7E878BC3"};

  Status (*Reserved[3])();
  Status (*Read)(uint8_t bank, uint8_t reg, uint8_t* value);
  Status (*Write)(uint8_t bank, uint8_t reg, uint8_t value);
};

// Installed, with the three fans' working records, each time the fan model is rebuilt.
inline constexpr Guid kFanModelProtocolGuid{"668A01C6-3A88-4C0A-9152-A1B83FB84196"};
// Installed with no interface: the platform's fan tuning is to measure the fans again.
inline constexpr Guid kFanTuningRequestGuid{"11E1E16E-6536-45B2-B4BD-1BD92C0516DC"};
inline constexpr Guid kFanCalibrateGuid{"948343AC-A700-4FAB-91C1-AC27C16A0CC3"};
// The board's store of tuning settings, which the setup reaches in the engine's cache.
inline constexpr char16_t kOcSettingsName[] = u"VARSTORE_OCMR_SETTINGS_NAME";
inline constexpr Guid kOcSettingsGuid{"C05FBA7D-7A92-49E0-BCEE-233B14DCA803"};
