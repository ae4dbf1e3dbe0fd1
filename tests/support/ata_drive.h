// A drive with the ATA security feature, as the platform's drive-security driver publishes it.
#pragma once

#include <string>

#include "platform/efi/storage.h"
#include "platform/protocols/hdd_security.h"

namespace test {

class AtaDrive : public HddSecurityProtocol {
 public:
  static constexpr uint32_t kPort = 3;  // Of a drive on the AHCI bus.

  // A drive with a user password powers on locked.
  AtaDrive(String model, std::string user_password = {}, Bus on_bus = Bus::Other);
  AtaDrive(const AtaDrive&) = delete;

  // What the driver does once its drives are there.
  static efi::Handle AnnounceDrives();

  efi::Handle handle = nullptr;
  std::string user;
  std::string master;
  bool locked;
  bool frozen = false;
  int attempts_left = 5;

 private:
  static AtaDrive& Of(HddSecurityProtocol* self) { return *static_cast<AtaDrive*>(self); }
  void InstallCommands();
  bool Knows(bool is_master, const char* password) const;

  String model_text_;
  HddModelName model_{};
  const void* device_record_[HddModelName::kInIdeDevice / sizeof(void*) + 1] = {};
  efi::DiskInfoProtocol disk_info_{};
};

}  // namespace test
