// The system table with its boot and runtime services.
#pragma once

#include "platform/base.h"

namespace efi {

using Handle = void*;
using EventHandle = void*;
using EventNotify = void (*)(EventHandle event, void* context);

struct DevicePathProtocol;
struct SimpleTextInputProtocol;
struct SimpleTextOutputProtocol;

inline constexpr Guid kGlobalVariableGuid{"8BE4DF61-93CA-11D2-AA0D-00E098032B8C"};
inline constexpr Guid kReadyToBootGroupGuid{"7CE88FB3-4BD7-4679-87A8-A8D8DEE50D2B"};
inline constexpr Guid kExitBootServicesGroupGuid{"27ABF055-B1B8-4C26-8048-748F37BAA2DF"};
inline constexpr Guid kHobListGuid{"7739F24C-93D7-11D4-9A3A-0090273FC14D"};

inline constexpr uint32_t kVariableNonVolatile = 0x01;
inline constexpr uint32_t kVariableBootServiceAccess = 0x02;
inline constexpr uint32_t kVariableRuntimeAccess = 0x04;

inline constexpr size_t kPageSize = 4096;

enum class Tpl : size_t { Application = 4, Callback = 8, Notify = 16, HighLevel = 31 };

enum class EventType : uint32_t {
  None = 0,
  NotifyWait = 0x100,
  NotifySignal = 0x200,
  Timer = 0x80000000,
};
DEFINE_FLAG_OPERATORS(EventType);

enum class TimerDelay : uint32_t { Cancel, Periodic, Relative };
enum class AllocateType : uint32_t { AnyPages, MaxAddress, Address };
enum class InterfaceType : uint32_t { Native };
enum class LocateSearchType : uint32_t { AllHandles, ByRegisterNotify, ByProtocol };
enum class ResetType : uint32_t { Cold, Warm, Shutdown };

enum class MemoryType : uint32_t {
  Reserved,
  LoaderCode,
  LoaderData,
  BootServicesCode,
  BootServicesData,
  RuntimeServicesCode,
  RuntimeServicesData,
  Conventional,
  Unusable,
  AcpiReclaim,
  AcpiNvs,
};

enum class OpenAttributes : uint32_t {
  ByHandleProtocol = 0x01,
  GetProtocol = 0x02,
  TestProtocol = 0x04,
  ByChildController = 0x08,
  ByDriver = 0x10,
  Exclusive = 0x20,
};
DEFINE_FLAG_OPERATORS(OpenAttributes);

struct OpenProtocolInformationEntry {
  Handle agent_handle;
  Handle controller_handle;
  OpenAttributes attributes;
  uint32_t open_count;
};
static_assert(sizeof(OpenProtocolInformationEntry) == 24);

struct MemoryDescriptor {
  MemoryType type;
  uint64_t physical_start;
  uint64_t virtual_start;
  uint64_t number_of_pages;
  uint64_t attribute;
};
static_assert(sizeof(MemoryDescriptor) == 40);

struct Time {
  uint16_t year = 0;
  uint8_t month = 0;
  uint8_t day = 0;
  uint8_t hour = 0;
  uint8_t minute = 0;
  uint8_t second = 0;
  uint8_t pad1 = 0;
  uint32_t nanosecond = 0;
  int16_t time_zone = 0;
  uint8_t daylight = 0;
  uint8_t pad2 = 0;

  bool operator==(const Time&) const = default;
};
static_assert(sizeof(Time) == 16);

struct TableHeader {
  uint64_t signature;
  uint32_t revision;
  uint32_t header_size;
  uint32_t crc32;
  uint32_t reserved;
};

// Here and in every protocol, a slot that nothing calls is declared as a plain pointer.
struct BootServices {
  TableHeader header;

  Tpl (*RaiseTpl)(Tpl level);
  void (*RestoreTpl)(Tpl level);

  Status (*AllocatePages)(AllocateType, MemoryType, size_t pages, uint64_t* address);
  Status (*FreePages)(uint64_t address, size_t pages);
  Status (*GetMemoryMap)(size_t* size, MemoryDescriptor* map, size_t* key, size_t* descriptor_size,
                         uint32_t* descriptor_version);
  Status (*AllocatePool)(MemoryType, size_t size, void** buffer);
  Status (*FreePool)(void* buffer);

  Status (*CreateEvent)(EventType, Tpl, EventNotify, void* context, EventHandle* event);
  Status (*SetTimer)(EventHandle, TimerDelay, uint64_t period);
  Status (*WaitForEvent)(size_t count, const EventHandle* events, size_t* index);
  Status (*SignalEvent)(EventHandle);
  Status (*CloseEvent)(EventHandle);
  Status (*CheckEvent)(EventHandle);

  Status (*InstallProtocolInterface)(Handle*, const Guid* protocol, InterfaceType, void* interface);
  Status (*ReinstallProtocolInterface)(Handle, const Guid* protocol, void* old_interface,
                                       void* new_interface);
  Status (*UninstallProtocolInterface)(Handle, const Guid* protocol, void* interface);
  Status (*HandleProtocol)(Handle, const Guid* protocol, void** interface);
  void* reserved;
  Status (*RegisterProtocolNotify)(const Guid* protocol, EventHandle, void** registration);
  Status (*LocateHandle)(LocateSearchType, const Guid* protocol, void* key, size_t* size,
                         Handle* buffer);
  Status (*LocateDevicePath)(const Guid* protocol, const DevicePathProtocol** path, Handle* device);
  Status (*InstallConfigurationTable)(const Guid*, void* table);

  Status (*LoadImage)(bool boot_policy, Handle parent, const DevicePathProtocol* path,
                      const void* source, size_t source_size, Handle* image);
  Status (*StartImage)(Handle image, size_t* exit_data_size, char16_t** exit_data);
  Status (*Exit)(Handle image, Status, size_t exit_data_size, char16_t* exit_data);
  Status (*UnloadImage)(Handle image);
  Status (*ExitBootServices)(Handle image, size_t map_key);

  Status (*GetNextMonotonicCount)(uint64_t* count);
  Status (*Stall)(size_t microseconds);
  Status (*SetWatchdogTimer)(size_t seconds, uint64_t code, size_t data_size, const char16_t* data);

  Status (*ConnectController)(Handle controller, Handle* drivers,
                              const DevicePathProtocol* remaining, bool recursive);
  Status (*DisconnectController)(Handle controller, Handle driver, Handle child);

  Status (*OpenProtocol)(Handle, const Guid* protocol, void** interface, Handle agent,
                         Handle controller, OpenAttributes);
  Status (*CloseProtocol)(Handle, const Guid* protocol, Handle agent, Handle controller);
  Status (*OpenProtocolInformation)(Handle, const Guid* protocol,
                                    OpenProtocolInformationEntry** entries, size_t* count);

  Status (*ProtocolsPerHandle)(Handle, Guid*** protocols, size_t* count);
  Status (*LocateHandleBuffer)(LocateSearchType, const Guid* protocol, void* key, size_t* count,
                               Handle** buffer);
  Status (*LocateProtocol)(const Guid* protocol, void* registration, void** interface);
  void* InstallMultipleProtocolInterfaces;
  void* UninstallMultipleProtocolInterfaces;

  Status (*CalculateCrc32)(const void* data, size_t size, uint32_t* crc);
  void* CopyMem;
  void* SetMem;
  Status (*CreateEventEx)(EventType, Tpl, EventNotify, void* context, const Guid* group,
                          EventHandle* event);
};
static_assert(offsetof(BootServices, LoadImage) == 200 && sizeof(BootServices) == 376);

struct RuntimeServices {
  TableHeader header;

  Status (*GetTime)(Time*, void* capabilities);
  Status (*SetTime)(const Time*);
  Status (*GetWakeupTime)(bool* enabled, bool* pending, Time*);
  Status (*SetWakeupTime)(bool enable, const Time*);

  void* SetVirtualAddressMap;
  void* ConvertPointer;

  Status (*GetVariable)(const char16_t* name, const Guid* vendor, uint32_t* attributes,
                        size_t* size, void* data);
  Status (*GetNextVariableName)(size_t* name_size, char16_t* name, Guid* vendor);
  Status (*SetVariable)(const char16_t* name, const Guid* vendor, uint32_t attributes, size_t size,
                        const void* data);

  void* GetNextHighMonotonicCount;
  void (*ResetSystem)(ResetType, Status, size_t data_size, const void* data);

  void* UpdateCapsule;
  void* QueryCapsuleCapabilities;
  void* QueryVariableInfo;
};
static_assert(offsetof(RuntimeServices, GetVariable) == 72 && sizeof(RuntimeServices) == 136);

struct ConfigurationTable {
  Guid vendor_guid;
  void* vendor_table;
};

struct SystemTable {
  TableHeader header;
  const char16_t* firmware_vendor;
  uint32_t firmware_revision;
  Handle console_in_handle;
  SimpleTextInputProtocol* con_in;
  Handle console_out_handle;
  SimpleTextOutputProtocol* con_out;
  Handle standard_error_handle;
  SimpleTextOutputProtocol* std_err;
  RuntimeServices* runtime_services;
  BootServices* boot_services;
  size_t number_of_table_entries;
  ConfigurationTable* configuration_table;
};
static_assert(sizeof(SystemTable) == 120);

}  // namespace efi
