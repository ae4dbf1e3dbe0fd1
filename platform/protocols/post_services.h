// Services of closed platform drivers that are called at fixed points of power-on and boot.
// Each is optional. Only the members named here are known.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/base.h"

// Notifications, signalled by installing the GUID as a protocol.
inline constexpr Guid kCmosCheckDoneGuid{"FEF8E123-4A35-404C-9495-DCCE763711EF"};
inline constexpr Guid kPostWaitStartGuid{"1CBFC9B6-7F1E-4E9E-801F-FBCE4D92A76D"};
inline constexpr Guid kPostWaitEndGuid{"CAD40D6E-C871-4398-910D-2D74EE94711A"};
inline constexpr Guid kSetupEnteredGuid{"71202EEE-5F53-40D9-AB3D-9E0C26D96657"};
inline constexpr Guid kSetupExitedGuid{"03CCB061-CDA8-4C45-9609-ECDBCFD9E239"};
inline constexpr Guid kFirstBootAttemptGuid{"C48D651C-9D0E-4CE7-AD39-EDD1AB836B30"};
inline constexpr Guid kShellFallbackGuid{"06449BC5-4494-4F8C-8773-1D2464C0E7EC"};

// The event group that is signalled once there is console input.
inline constexpr Guid kConInConnectedGuid{"1BB13967-8B24-411B-9828-18D285A9CC4D"};

// The firmware file of the shell.
inline constexpr Guid kShellFileGuid{"C57AD6B7-0515-40A8-9D21-551652854E37"};

struct CmosStatusProtocol {
  static constexpr Guid kGuid{"3EBBF3E6-455B-4526-8645-AE5DF327FBCD"};
  // Either of these, from Prompt, asks for setup.
  static constexpr Status kSetupRequested{0x88000001};
  static constexpr uint8_t kChoiceSetup = 1;

  uint8_t reserved_0;
  uint8_t cmos_failed;
  uint8_t configuration_changed;
  Status (*Prompt)(uint8_t* choice);
  void* reserved_16[2];
  void (*Report)();
};
static_assert(offsetof(CmosStatusProtocol, Prompt) == 8 &&
              offsetof(CmosStatusProtocol, Report) == 32);

struct CmosCheckProtocol {
  static constexpr Guid kGuid{"E9B69347-0A01-43BE-99C1-85C0E146D4E0"};

  Status (*Check)(CmosStatusProtocol* status);
};

// Supplies the image of the driver-image boot flow.
struct BootFlowImageProtocol {
  static constexpr Guid kGuid{"8FE545E5-DCA9-4D52-BFCD-8F13E717015F"};

  Status (*Finish)(BootFlowImageProtocol*);
  Status (*GetImage)(BootFlowImageProtocol*, int64_t* x, int64_t* y, const uint8_t** image);
};

struct FastBootProtocol {
  static constexpr Guid kGuid{"6C1D52A7-0E84-4B39-A5F2-97D3B8604E1C"};

  // Boots what was booted last time.
  Status (*Launch)();
};

struct PostKeyPollProtocol {
  static constexpr Guid kGuid{"C7D5F90C-142D-4378-9CEA-50999C883913"};

  Status (*Poll)(PostKeyPollProtocol*, uint64_t reserved);
};

struct BootEventProtocol {
  static constexpr Guid kGuid{"A33319B5-8EE1-45E0-8C9F-809F5B0902CC"};

  Status (*BeforeBoot)();
  Status (*AfterBoot)();
};

struct OsLoaderBootProtocol {
  static constexpr Guid kGuid{"473A2909-ED0E-4A61-8792-DC3383C8C01A"};

  struct [[gnu::packed]] Record {
    static constexpr uint8_t kStartLoader = 1;

    uint8_t mode;
    uint8_t folder[128];  // UCS-2, under "EFI\".
  };

  Status (*OnSetupEntry)();
  void* reserved;
  bool (*IsRequested)();
  Status (*GetRecord)(Record* record);
};
static_assert(offsetof(OsLoaderBootProtocol, GetRecord) == 24);

// Places copies of tables in the legacy region below 1 MiB.
struct LegacyTableCopyProtocol {
  static constexpr Guid kGuid{"01FA319E-C36C-4F19-9D9D-D0290DBEE928"};

  struct Copy {
    uint64_t address;
    uint64_t length;
  };

  void* reserved;
  Status (*CopyTable)(const void* data, size_t alignment, size_t length, Copy* copy);
};

// What the TPM driver found. The fields are named after the "Setup" bytes that they go to.
struct TpmPlatformInfoProtocol {
  static constexpr Guid kGuid{"BB6CBEFF-E072-40D2-A6EB-BAB75BDE87E7"};

  uint8_t reserved_0[3];
  uint8_t error;
  uint8_t enable;
  uint8_t reserved_5[3];
  uint8_t support;
  uint8_t operation;
  uint8_t hardware;
  uint8_t enabled_state;
  uint8_t owned_state;
  uint8_t physical_presence;
  uint8_t suppress;
  uint8_t reserved_15[4];
  uint8_t tpm2_device;
  uint8_t reserved_20[3];
  uint8_t interface;
  uint32_t supported_pcr_banks;
};
static_assert(offsetof(TpmPlatformInfoProtocol, support) == 0x08);
static_assert(offsetof(TpmPlatformInfoProtocol, tpm2_device) == 0x13);
static_assert(offsetof(TpmPlatformInfoProtocol, supported_pcr_banks) == 0x18);

struct DigitalSignatureProtocol {
  static constexpr Guid kGuid{"D04A9E63-71B5-4C2F-8E19-3A6F5C07B2D8"};

  // `digest` has room for 32 bytes.
  Status (*HashSha256)(DigitalSignatureProtocol*, const uint8_t* data, size_t size,
                       uint8_t* digest);
};
