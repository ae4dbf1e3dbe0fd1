/*
 * Plays an ATA drive's password security through the function pointers of the protocol the object
 * derives from. The constructor lays out a fake device record and then publishes the protocols on
 * a new device handle. After that, calls from the code under test land in the lambdas of
 * InstallCommands, which read and change the same public fields that a test can set or check
 * directly.
 */
#include "tests/support/ata_drive.h"

#include "platform/protocol.h"
#include "tests/firmware/firmware.h"
#include "tests/firmware/service.h"

namespace test {

AtaDrive::AtaDrive(String model, std::string user_password, Bus on_bus)
    : HddSecurityProtocol{},
      user(std::move(user_password)),
      locked(!user.empty()),
      model_text_(std::move(model)) {
  // Sized before c_str() is taken, since resizing later could move the text that model_ points to.
  // Shorter names are padded with spaces, longer ones cut.
  model_text_.resize(HddModelName::kLength, u' ');
  model_ = {"en", model_text_.c_str()};
  bus = on_bus;
  device = reinterpret_cast<const uint8_t*>(device_record_);
  const size_t name_offset = bus == Bus::Ide    ? HddModelName::kInIdeDevice
                             : bus == Bus::Ahci ? HddModelName::kInAhciDevice
                                                : HddModelName::kInController;
  // The offsets count bytes and the record is an array of pointers, hence the division: byte
  // offset 16 would be element 2 with 8-byte pointers.
  device_record_[name_offset / sizeof(void*)] = &model_;
  // The record doubles as its own controller.
  device_record_[HddModelName::kControllerInOtherDevice / sizeof(void*)] = device_record_;
  InstallCommands();

  // Shared by the drives of a process, so that each gets a PCI path of its own: device 0x10, then
  // 0x11.
  static uint8_t next_slot = 0x10;
  handle =
      fake::Firmware::Get().handles.AddDevice(DevicePath{}.Append(efi::PciNode{0, next_slot++}));
  disk_info_.WhichIde = [](efi::DiskInfoProtocol*, uint32_t* channel, uint32_t*) {
    *channel = kPort;
    return Status::Success;
  };
  if (bus == Bus::Ahci) fake::Must(InstallProtocol(handle, &disk_info_), "install");
  fake::Must(InstallProtocol(handle, static_cast<HddSecurityProtocol*>(this)), "install");
}

efi::Handle AtaDrive::AnnounceDrives() {
  efi::Handle driver = nullptr;
  fake::Must(InstallProtocol(driver, kHddSecurityDriverGuid, nullptr), "install");
  return driver;
}

bool AtaDrive::Knows(bool is_master, const char* password) const {
  const std::string& known = is_master ? master : user;
  // An unset password matches nothing, not even an empty attempt.
  return !known.empty() && known == password;
}

void AtaDrive::InstallCommands() {
  using Self = HddSecurityProtocol;
  GetStatus = [](Self* self, uint16_t* status) {
    using namespace ata_security;
    const AtaDrive& drive = Of(self);
    *status = kSupported | (drive.user.empty() ? 0 : kEnabled) | (drive.locked ? kLocked : 0) |
              (drive.frozen ? kFrozen : 0) | (drive.attempts_left == 0 ? kCountExpired : 0);
    return Status::Success;
  };
  GetPasswordFlags = [](Self* self, uint32_t* flags) {
    *flags = (Of(self).user.empty() ? 0 : kUserPasswordSet) |
             (Of(self).master.empty() ? 0 : kMasterPasswordSet);
    return Status::Success;
  };
  SetPassword = [](Self* self, uint16_t is_master, const char* password, uint16_t) {
    AtaDrive& drive = Of(self);
    // The old password is not asked for. A new user password does not lock the drive at once: only
    // the constructor sets `locked`.
    if (drive.locked || drive.frozen) return Status::DeviceError;
    (is_master ? drive.master : drive.user) = password;
    return Status::Success;
  };
  Unlock = [](Self* self, uint16_t is_master, const char* password) {
    AtaDrive& drive = Of(self);
    // Checked before the password, so once five wrong tries have used up attempts_left even the
    // right one is refused. A success does not refill the count.
    if (drive.frozen || drive.attempts_left == 0) return Status::DeviceError;
    if (!drive.Knows(is_master, password)) {
      --drive.attempts_left;
      return Status::DeviceError;
    }
    drive.locked = false;
    return Status::Success;
  };
  DisablePassword = [](Self* self, uint16_t is_master, const char* password) {
    AtaDrive& drive = Of(self);
    if (drive.locked || drive.frozen || !drive.Knows(is_master, password))
      return Status::DeviceError;
    // Either password will do, but only the user's is removed; the master password stays.
    drive.user.clear();
    return Status::Success;
  };
  FreezeLock = [](Self* self) {
    if (Of(self).locked) return Status::DeviceError;
    Of(self).frozen = true;
    return Status::Success;
  };
}

}  // namespace test
