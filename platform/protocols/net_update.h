// The network update client's interfaces: what the update wizard calls, slot by slot, and the
// PPPoE session record that an outside driver reads.
#pragma once

#include "platform/base.h"
#include "platform/efi/ip4.h"
#include "platform/efi/system.h"

// The client's own records; the wizard passes them back unopened.
struct DNS_CONTEXT;
struct TCP4_PACK;
struct PPPOE_SERVICE;
namespace efi {
struct Tcp4ConfigData;
}

// One version of the update index.
struct IDX_RECORD {
  const char* Module_name;  // Never set.
  char16_t* Name;           // The image's file name.
  uint64_t Version;
  uint16_t Year;  // Year - 2000.
  uint8_t Month;
  uint8_t Day;
  char16_t* ROMPath;  // The image's folder on the server, beginning with its separator.
};
static_assert(sizeof(IDX_RECORD) == 40 && offsetof(IDX_RECORD, ROMPath) == 32);

inline constexpr size_t kIdxRecordCount = 20;
inline constexpr size_t kHttpFileNameLength = 128;

// One HTTP connection. After GET_Idx, IdexDataptr[0] holds the newest version with its name and
// path; a version of 315 with no name means there is no record.
struct HTTP_CONTEXT {
  efi::Ip4IpConfigData* RouteTable;
  uint8_t* ROM;
  uint64_t RomSize;
  uint8_t* ZipData;
  uint64_t zipRomSize;
  char16_t outFileName[kHttpFileNameLength];
  TCP4_PACK* Cmd;
  TCP4_PACK* Second;
  efi::Handle ImageHandle;
  efi::Handle Handle;
  uint8_t RecordCount;
  IDX_RECORD* IdexDataptr;  // kIdxRecordCount records.
  efi::Tcp4ConfigData* TcpConfig;
};

inline constexpr size_t kPppLoginFieldSize = 41;
// The longest account name or password that PAP and CHAP can carry.
inline constexpr size_t kPppLoginMaxLength = 32;

// Filled with zeros by the wizard, which puts in the account and password (terminated, at most
// kPppLoginMaxLength characters each); the client fills in the rest.
struct PPPOE_CONFIG {
  uint8_t* ServiceName;
  uint32_t ServiceNameLength;
  uint8_t* ACName;
  uint32_t ACNameLength;
  uint8_t* ACCookie;
  uint32_t ACCookieLength;
  uint32_t RetryCounter;
  uint16_t CurrentProtocol;
  uint16_t LcpRequestLength;
  uint16_t Mru;
  uint8_t AccmOptionFlag;
  uint8_t MruOptionFlag;
  uint8_t LoginNameLength;
  uint8_t LoginPasswordLength;
  char Login_Name[kPppLoginFieldSize];
  char Login_Password[kPppLoginFieldSize];
  efi::Ipv4Address IpAddress;
  efi::Ipv4Address PrimaryDns;
  efi::Ipv4Address SecondaryDns;
};
static_assert(offsetof(PPPOE_CONFIG, Login_Name) == 58 && sizeof(PPPOE_CONFIG) == 152);

// Every slot returns a UEFI status. The device-handle slots return a pool buffer that the caller
// frees.
struct NET_CABLE_PROTOCOL {
  static constexpr Guid kGuid{"AD5308BB-8507-4A42-A917-45370EDBCFFB"};

  efi::Handle ImageHandle;
  Status (*DeviceHandle)(NET_CABLE_PROTOCOL* This, size_t* count, efi::Handle** buffer);
  // On success the configuration's one route is a new pool entry, the caller's to free.
  Status (*Start)(NET_CABLE_PROTOCOL* This, efi::Handle device, efi::Ip4IpConfigData* config);
  Status (*Stop)(NET_CABLE_PROTOCOL* This);
};
static_assert(sizeof(NET_CABLE_PROTOCOL) == 4 * sizeof(void*));

struct NET_PPPOE_PROTOCOL {
  static constexpr Guid kGuid{"22F737C9-F55B-4DAF-AC4E-D75EB60FE65A"};

  efi::Handle ImageHandle;
  efi::Handle Handle;
  Status (*DeviceHandle)(NET_PPPOE_PROTOCOL* This, size_t* count, efi::Handle** buffer);
  Status (*PPPOEInit)(NET_PPPOE_PROTOCOL* This, efi::Handle device, PPPOE_SERVICE** service,
                      PPPOE_CONFIG* config);
  Status (*Discovery)(NET_PPPOE_PROTOCOL* This, PPPOE_SERVICE* service);
  Status (*Session)(NET_PPPOE_PROTOCOL* This, PPPOE_SERVICE* service,
                    efi::Ipv4Address* local_address, efi::Ipv4Address* dns_server);
  Status (*PPPOE_Stop)(NET_PPPOE_PROTOCOL* This, PPPOE_SERVICE* service);
};
static_assert(sizeof(NET_PPPOE_PROTOCOL) == 7 * sizeof(void*));

struct NET_DNS_PROTOCOL {
  static constexpr Guid kGuid{"523E5D4F-0EEA-44E3-9513-D15B92D20F96"};

  efi::Handle ImageHandle;
  efi::Handle Handle;
  Status (*DNSDeviceHandle)(NET_DNS_PROTOCOL* This, size_t* count, efi::Handle** buffer);
  Status (*DNSInit)(NET_DNS_PROTOCOL* This, DNS_CONTEXT** context,
                    const efi::Ipv4Address* subnet_mask);
  // `routes` may be null.
  Status (*DNSConnect)(NET_DNS_PROTOCOL* This, efi::Handle device, efi::Ip4IpConfigData* routes,
                       DNS_CONTEXT* context);
  // Success leaves the address for the next HTTPConnect.
  Status (*GetIPbyName)(NET_DNS_PROTOCOL* This, DNS_CONTEXT* context, const char* host_name);
  Status (*GetIdxIPbyName)(NET_DNS_PROTOCOL* This, DNS_CONTEXT* context);
};
static_assert(sizeof(NET_DNS_PROTOCOL) == 7 * sizeof(void*));

struct NET_HTTP_PROTOCOL {
  static constexpr Guid kGuid{"91B026B9-6411-4E82-8426-3AB17C27FC56"};

  efi::Handle ImageHandle;
  efi::Handle Handle;
  HTTP_CONTEXT* Context;
  Status (*DeviceHandle)(NET_HTTP_PROTOCOL* This, size_t* count, efi::Handle** buffer);
  // Always succeeds; `address` is written only for a valid dotted quad.
  Status (*StrToIPv4)(const char16_t* text, efi::Ipv4Address* address);
  Status (*HTTPInit)(NET_HTTP_PROTOCOL* This, HTTP_CONTEXT** context,
                     const efi::Ipv4Address* station_address, const efi::Ipv4Address* subnet_mask);
  // `routes` may be null.
  Status (*HTTPConnect)(NET_HTTP_PROTOCOL* This, efi::Handle device, efi::Ip4IpConfigData* routes,
                        HTTP_CONTEXT* context);
  Status (*GET_Idx)(NET_HTTP_PROTOCOL* This, HTTP_CONTEXT* context, const char* host_name,
                    const char* path);
  void* Reserved;  // Always null.
  Status (*HTTPDisconnect)(NET_HTTP_PROTOCOL* This, HTTP_CONTEXT* context);
};
static_assert(sizeof(NET_HTTP_PROTOCOL) == 10 * sizeof(void*));

struct NET_DOWNLOAD_PROTOCOL {
  static constexpr Guid kGuid{"F43B7AC1-F230-4037-B208-095D64858CB6"};

  HTTP_CONTEXT* Context;
  // With `unzip` the image is the inflated member; the context keeps owning it.
  Status (*Download_File)(NET_DOWNLOAD_PROTOCOL* This, const char* host_name, const char* path,
                          uint8_t unzip, uint8_t copy_to_usb, uint8_t** image,
                          uint64_t* image_size);
  Status (*GetDownloadProgress)(NET_DOWNLOAD_PROTOCOL* This, uint64_t* total, uint64_t* received);
};
static_assert(sizeof(NET_DOWNLOAD_PROTOCOL) == 3 * sizeof(void*));

// For the driver that carries IP in the PPPoE session.
struct [[gnu::packed]] VelkPppoeData {
  static constexpr Guid kGuid{"A9ED37BF-4A20-469B-86C2-B90FB6F3F7F4"};

  uint8_t Enabled;  // 1 while the session carries IP.
  uint8_t ClientAddress[6];
  uint8_t ServerAddress[6];
  uint8_t Reserved;
  uint16_t EtherType;  // 0x8864, host order.
  uint8_t VersionType;
  uint8_t Code;
  uint16_t SessionId;    // Network order, as on the wire.
  uint16_t PppProtocol;  // 0x0021, host order.
};
static_assert(sizeof(VelkPppoeData) == 22 && offsetof(VelkPppoeData, EtherType) == 14 &&
              offsetof(VelkPppoeData, SessionId) == 18);
