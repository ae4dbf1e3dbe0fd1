// A driver that publishes forms and serves its varstores through Config Access.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "platform/base.h"
#include "platform/efi/hii.h"
#include "platform/efi/ifr.h"
#include "platform/efi/system.h"

namespace test {

class ConfigDriver : private efi::HiiConfigAccessProtocol {
 public:
  struct Call {
    efi::BrowserAction action;
    ifr::QuestionId question;
    ifr::ValueType type;
    uint64_t value;  // The first eight bytes.
    bool operator==(const Call&) const = default;
  };
  using Handler = std::function<Status(const Call&, void* value, efi::BrowserActionRequest&)>;

  // Appears as PCI device `slot`. `strings` become the ids 2, 3 and so on.
  ConfigDriver(Bytes forms_package, const std::vector<String>& strings = {}, uint8_t slot = 1);
  ConfigDriver(const ConfigDriver&) = delete;

  // What a driver does to change its forms while setup runs: the browser hears of it through the
  // database's notifications.
  Status UpdateForms(Bytes forms_package);
  Status RemoveForms();

  efi::Handle device = nullptr;
  efi::HiiHandle hii_handle = nullptr;

  ByteVector buffer;                     // Its one buffer varstore.
  std::map<String, String> name_values;  // Its name/value store, as hexadecimal text.
  std::optional<String> forced_reply;    // In place of what ExtractConfig would answer.
  std::vector<String> routed;

  Handler on_callback;  // Without one, every callback is Unsupported.
  // Runs before a configuration is taken; a failure refuses it.
  std::function<Status(const char16_t* configuration)> on_route;
  std::vector<Call> calls;

 private:
  Status Extract(const char16_t* request, char16_t** results);
  Status Route(const char16_t* configuration);
};

}  // namespace test
