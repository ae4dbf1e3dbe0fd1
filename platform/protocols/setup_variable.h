// The board's "Setup" variable: one byte for each option, shared by the board and the driver.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/protocols/guids.h"

// The `board_*` bytes are the board's own; the driver never looks at them.
struct SetupVariable {
  static constexpr const char16_t* kName = u"Setup";
  static constexpr Guid kGuid = kSetupVariableGuid;

  // Of `boot_after_power_loss`: the machine comes back as it was when the power went.
  static constexpr uint8_t kPowerLossLastState = 2;
  // Of `overclock_failure_code`.
  static constexpr uint8_t kOverclockFailed = 11;
  // Of `csm_mode` and `csm_support`.
  static constexpr uint8_t kCsmAuto = 0;
  static constexpr uint8_t kCsmEnabled = 1;
  static constexpr uint8_t kCsmDisabled = 2;
  // Of the option ROM policies.
  static constexpr uint8_t kRomLegacyOnly = 5;
  static constexpr uint8_t kRomUefiOnly = 6;

  // One byte for each hash algorithm: 0, or the algorithm's bit.
  struct HashBanks {
    uint8_t sha1, sha256, sha384, sha512, sm3;
  };

  uint8_t num_lock_at_boot;
  uint8_t board_1[3];
  uint8_t fast_boot;
  uint8_t boot_after_power_loss;
  uint8_t board_6[3];

  uint8_t tpm_enable;
  uint8_t tpm_operation;
  uint8_t tpm_hardware;
  uint8_t tpm_enabled_state;
  uint8_t tpm_active_state;
  uint8_t tpm_owned_state;
  uint8_t tpm_physical_presence;
  uint8_t tpm_support;
  uint8_t tpm_error;
  uint8_t tpm_absent;
  uint8_t tpm_suppress;
  uint8_t tpm2_device;
  uint8_t board_21[4];
  uint8_t tpm_interface;
  uint8_t board_26[2];
  HashBanks active_pcr_banks;
  HashBanks supported_pcr_banks;
  uint8_t board_38[2];
  uint8_t discrete_tpm;
  uint8_t board_41[312];

  // Written by the platform's overclocking recovery, which the reference board has not: a fast
  // boot reads them to tell the CMOS check that the last overclock failed.
  uint8_t overclock_failure_code;
  uint8_t overclock_failure_check;
  uint8_t board_355[70];

  uint8_t csm_mode;
  uint8_t csm_support;  // what `csm_mode` comes to
  uint8_t board_427[4];
  uint8_t boot_device_filter;
  uint8_t network_rom_policy;
  uint8_t storage_rom_policy;
  uint8_t video_rom_policy;
  uint8_t other_rom_policy;
  uint8_t board_436[3];

  uint8_t start_in_lumo_mode;
  uint8_t system_tuning_mode;
  uint8_t page_navigation;
  uint8_t board_442[2];
  uint8_t boot_menu_disabled;
  uint8_t board_445[5];
  uint8_t boot_logo_display;  // not 0: the large-screen logo; 1: the setup prompt too
  uint8_t board_451[5];
  uint8_t hide_title_image;
  uint8_t board_457;
};
static_assert(sizeof(SetupVariable) == 458);
static_assert(offsetof(SetupVariable, boot_after_power_loss) == 5);
static_assert(offsetof(SetupVariable, tpm_enable) == 9);
static_assert(offsetof(SetupVariable, tpm_active_state) == 13);
static_assert(offsetof(SetupVariable, tpm_absent) == 18);
static_assert(offsetof(SetupVariable, tpm_interface) == 25);
static_assert(offsetof(SetupVariable, active_pcr_banks) == 28);
static_assert(offsetof(SetupVariable, discrete_tpm) == 40);
static_assert(offsetof(SetupVariable, overclock_failure_code) == 353);
static_assert(offsetof(SetupVariable, csm_mode) == 425);
static_assert(offsetof(SetupVariable, boot_device_filter) == 431);
static_assert(offsetof(SetupVariable, start_in_lumo_mode) == 439);
static_assert(offsetof(SetupVariable, boot_menu_disabled) == 444);
static_assert(offsetof(SetupVariable, boot_logo_display) == 450);
static_assert(offsetof(SetupVariable, hide_title_image) == 456);
